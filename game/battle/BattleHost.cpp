/*
 * Holds one replaceable host pointer and answers with a function-local neutral host whenever that
 * pointer is null.
 */
#include "game/battle/BattleHost.h"

namespace {

BattleHost*& installed()
{
    static BattleHost* host = nullptr;
    return host;
}

} // namespace

void BattleHost::install(BattleHost* host)
{
    installed() = host;
}

BattleHost& BattleHost::get()
{
    static BattleHost neutral;
    BattleHost* host = installed();
    return host ? *host : neutral;
}
