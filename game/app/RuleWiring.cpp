#include "game/app/RuleWiring.h"

void RuleWiring::install()
{
    // The rule classes connect here as they arrive; until then the state's defaults apply.
}
