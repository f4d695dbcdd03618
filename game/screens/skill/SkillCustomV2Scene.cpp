#include "game/screens/skill/SkillCustomV2Scene.h"

#include "engine/ui/ScrollView.h"
#include "game/data/BaseUtility.h"
#include "game/rules/skills/SkillDataStore.h"
#include "game/rules/skills/SkillDataStoreV2.h"
#include "game/screens/common/ScreenDialogs.h"
#include "game/screens/common/ScreenServices.h"
#include "game/screens/skill/SkillPanelLayer.h"
#include "game/state/GameDataPool.h"
#include "game/ui/UiServices.h"

namespace {

constexpr float kGap = 8.0f;

} // namespace

ScenePtr SkillCustomV2Scene::createScene()
{
    return wrapInScene(create());
}

std::shared_ptr<SkillCustomV2Scene> SkillCustomV2Scene::create()
{
    auto screen = std::make_shared<SkillCustomV2Scene>();
    screen->build();
    return screen;
}

std::vector<DataModelPtr> SkillCustomV2Scene::getShownSkills(const DataModelPtr& hero,
                                                             const std::string& slot)
{
    std::vector<DataModelPtr> shown;
    if (!hero) {
        return shown;
    }
    std::string cls = hero->getString("class");
    int kind = SkillDataStoreV2::slotKeyToSkillType(slot);
    for (const DataModelPtr& base : SkillDataStoreV2::getBaseSkillList(cls, kind)) {
        int level = SkillDataStore::getCustomLevel(hero, base->getString("id"));
        DataModelPtr raised =
            level > 1 ? SkillDataStoreV2::getSkillLevel(cls, base, level) : nullptr;
        shown.push_back(raised ? raised : base);
    }
    return shown;
}

void SkillCustomV2Scene::build()
{
    GameDataPool& pool = GameDataPool::getInstance();
    hero_ = pool.getCurrentHero();
    slot_ = pool.getString("select_skill_slot");
    initMenuScreen(kHeaderType, 0);
    Rect content = getContentRect();

    std::vector<std::shared_ptr<SkillPanelLayer>> panels;
    float total = 0;
    for (const DataModelPtr& record : getShownSkills(hero_, slot_)) {
        auto panel = SkillPanelLayer::create(hero_, record);
        std::string id = record->getString("id");
        std::weak_ptr<Node> weak = getSharedPtr();
        auto with = [weak](void (SkillCustomV2Scene::*fn)(const std::string&), std::string id) {
            return [weak, fn, id] {
                if (auto self = std::dynamic_pointer_cast<SkillCustomV2Scene>(weak.lock())) {
                    ((*self).*fn)(id);
                }
            };
        };
        panel->setOnPlace(with(&SkillCustomV2Scene::onSelectSkill, id));
        panel->setOnLevelUp(with(&SkillCustomV2Scene::onSelectSkillLevelUp, id));
        panel->setButtonEnable(SkillPanelLayer::isLearned(hero_, record));
        total += panel->getContentSize().height + kGap;
        panels.push_back(panel);
    }
    auto view = ScrollView::create(content.size);
    view->setDirection(ScrollView::Direction::Vertical);
    NodePtr container = Node::create();
    float innerHeight = std::max(content.size.height, total);
    container->setContentSize(Size(content.size.width, innerHeight));
    float y = innerHeight;
    for (size_t i = 0; i < panels.size(); ++i) {
        y -= panels[i]->getContentSize().height + kGap;
        panels[i]->setPosition(Vec2(0, y + kGap / 2));
        container->addChild(panels[i], 0, "panel_" + std::to_string(i));
    }
    view->setContainer(container);
    view->setInnerSize(container->getContentSize());
    view->scrollToTop();
    view->setPosition(content.origin);
    addChild(view, 5, kListName);
}

void SkillCustomV2Scene::onBack()
{
    ScreenServices::navigator().changeHeroDetailScene(true);
}

void SkillCustomV2Scene::onSelectSkill(const std::string& id)
{
    if (!hero_) {
        return;
    }
    DataModelPtr record = SkillDataStoreV2::getSkill(hero_->getString("class"), id);
    if (!record || !SkillPanelLayer::isLearned(hero_, record)) {
        return;
    }
    setSkill(hero_, record, true);
}

void SkillCustomV2Scene::setSkill(const DataModelPtr& hero, const DataModelPtr& record,
                                  bool toDetail)
{
    int index = slot_.find("_1") != std::string::npos ? 1 : 0;
    switch (record->getInt("type")) {
    case 0:
        SkillDataStoreV2::setPrimarySkill(hero, record);
        break;
    case 2:
        SkillDataStoreV2::setSuperSkill(hero, record, index);
        break;
    case 1:
        SkillDataStoreV2::setPassiveSkill(hero, record, index);
        break;
    default:
        return;
    }
    if (toDetail) {
        UiServices::sounds().playSE2("skillset");
        ScreenServices::navigator().changeHeroDetailScene(false);
    } else {
        ScreenServices::navigator().replaceScene(createScene(), nullptr);
    }
}

void SkillCustomV2Scene::onSelectSkillLevelUp(const std::string& id)
{
    if (!hero_) {
        return;
    }
    std::string cls = hero_->getString("class");
    DataModelPtr record = SkillDataStoreV2::getSkill(cls, id);
    DataModelPtr base = record ? SkillDataStoreV2::getSkillLevel(cls, record, 1) : nullptr;
    if (!base) {
        return;
    }
    int learned = SkillDataStore::getCustomLevel(hero_, base->getString("id"));
    if (hero_->getInt("skill_point") < SkillDataStore::getNeedPoint(record)) {
        ScreenDialogs::showNotice("DL_SP_NONE");
        return;
    }
    if (record->getInt("level") != 1 || learned != 0) {
        if (learned == record->getInt("max_level")) {
            ScreenDialogs::showNotice("DL_SKILL_MAX");
        } else {
            onSelectSkillLevelUpYes(id);
        }
        return;
    }
    std::string message =
        BaseUtility::replace(UiServices::texts().getLanguage("DL_SKILL_GET"), "$SKILL$",
                             UiServices::texts().getLanguage(record->getString("name")));
    std::weak_ptr<Node> weak = getSharedPtr();
    ScreenDialogs::askYesNo(message, "BT_YES", "BT_CANCEL", [weak, id] {
        if (auto self = std::dynamic_pointer_cast<SkillCustomV2Scene>(weak.lock())) {
            self->onSelectSkillLevelUpYes(id);
        }
    });
}

void SkillCustomV2Scene::onSelectSkillLevelUpYes(const std::string& id)
{
    if (!hero_) {
        return;
    }
    DataModelPtr record = SkillDataStoreV2::getSkill(hero_->getString("class"), id);
    DataModelPtr raised = record ? SkillDataStoreV2::addSkillLevel(hero_, record) : nullptr;
    if (!raised) {
        return;
    }
    UiServices::sounds().playSE2("skillup");
    setSkill(hero_, raised, false);
}
