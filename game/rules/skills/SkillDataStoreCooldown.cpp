// Charge time of super skills, shortened by the owner's items.
#include "game/rules/skills/SkillDataStore.h"

#include "game/rules/characters/CharacterDataStore.h"

float SkillDataStore::getSkillCooldown(const DataModelPtr& skill, const DataModelPtr& owner)
{
    if (!skill) {
        return 0.0f;
    }
    float cooldown = static_cast<float>(skill->getDouble("cooldown"));
    if (owner) {
        float reduction = CharacterDataStore::getItemEffectValue(owner, 10);
        // A cooldown of 8 less 3 gives 5, and 8 less 8 gives 2. The 2 seconds apply only after a
        // reduction: a record with cooldown 0 and no reduction stays at 0.
        if (reduction > 0.0f) {
            cooldown -= reduction;
            if (cooldown <= 0.0f) {
                cooldown = 2.0f;
            }
        }
    }
    return cooldown;
}
