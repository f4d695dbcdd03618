/*
 * Makes a node sized to the director's design area at construction.
 */
#include "engine/core/Layer.h"

#include "engine/core/Director.h"

std::shared_ptr<Layer> Layer::create()
{
    return std::make_shared<Layer>();
}

Layer::Layer()
{
    setContentSize(Director::getInstance().getDesignSize());
}
