#pragma once
// The shared widget factory of the menu screens and the battle: icons, item and skill icons,
// framed buttons, text windows, panels, the coin label, the drop pop-up, tips, the progress
// overlay, gauge colours, backgrounds and the battle effect players.
//
// Every builder returns a new node or null; null only where a caller can do without the node
// (an icon name the master data does not know, a picture that is missing). Widgets that show a
// record (an item, a skill, a hero) never fail on a record with missing or wrong-kind fields:
// they show what there is, and an empty frame for a null record. Texts are looked up with the
// current language (a missing key shows "<code>:<key> None", so it is seen and mended).
//
// Buttons are MenuItemSprites: put them into a Menu (or use them as a Menu's only item with
// createMenu). Their pressed image is the normal one tinted grey; the callback gets the item.
// Sizes are design units.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Node.h"
#include "engine/math/Color3B.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "game/data/DataModel.h"

class GaugeView;

class UIUtil
{
  public:
    using Callback = MenuItem::Callback;

    // --- colours and icons -------------------------------------------------------------------
    // Item rarity colours: 0 white, 1 blue, 2 green, 3 orange; any other value white.
    static Color3B getColor(int rarity);
    // The icon "Resources.icon.<name>": type 1 a rectangle ("x", "y", "w", "h") of
    // "res/icon/<file>", type 2 the whole picture; aliased. Null for an unknown name, another
    // type, a bad rectangle or a missing picture.
    static SpritePtr createIcon(const std::string& name);
    // The window style (48-pixel set) of an item icon's frame by rarity: 11, 8, 9, 3; rarities
    // outside 0 ... 3 read as common.
    static int getItemFrameStyle(int rarity);
    // A square item icon of that side (0: a fifth of the main content width minus 6): the frame
    // by rarity, the picture at scale 3.5, the main effect text at the bottom right, a star per
    // rarity step plus one at the top right and a square per extra-effect tier (green for tier
    // 4) down the right side. An empty-slot record ("is_empty" 1) shows the slot type's name
    // only. A null item shows the empty frame. The node is named "item_icon"; its parts are
    // named "frame", "picture", "main", "stars" and "tier<i>".
    static NodePtr createItemIcon(const DataModelPtr& item, float size);
    // The item icon as a button.
    static MenuItemSpritePtr createItemMenuButton(const DataModelPtr& item, float size,
                                                  Callback onTap);
    // A skill's icon of that side: the skill's button picture (or the "sk_attack" icon), the
    // "sk_empty" icon for an empty skill or null record; with variant 0 its "LV.<level>" at the
    // bottom, variant 1 without.
    static NodePtr createSkillIcon(const DataModelPtr& skill, float size, int variant = 0);
    // The coin label: the "coin" (kind 0) or "dia" (kind 1) icon scaled to the label's height,
    // then the amount with thousands commas in a label of that font size; centred on the
    // node's origin; content size = joint width by icon height. The label is named "amount".
    static NodePtr createCoinLabel(float size, int64_t amount, int kind);

    // --- buttons ---------------------------------------------------------------------------------
    // A text on a window of the 120-pixel set (style) of that size.
    static MenuItemSpritePtr createWindowButton(const std::string& text, const Size& size,
                                                float fontSize, int style, Callback onTap);
    // The same on a window of the 48-pixel set.
    static MenuItemSpritePtr createWindowButton48(const std::string& text, const Size& size,
                                                  float fontSize, int style, Callback onTap);
    // The fixed buttons: 0 pause, 1 resume, 2 retreat (battle), 3 back, 4 OK / continue,
    // 5 give up. Another type gives null.
    static MenuItemSpritePtr createWindowButtonWithType(int type, Callback onTap);
    // A dialog's button: style 1 the main answer (OK, yes), style 0 the other one.
    static MenuItemSpritePtr createDialogButton(const std::string& text, int style, Callback onTap);
    // A wide settings button: a window of the 120-pixel set (style 23), a title (font 46)
    // above the middle and a sub-title (font 22) near the bottom; pressed: the frame tinted
    // 150 and the texts 200. The labels are named "title" and "sub".
    static MenuItemSpritePtr createSettingTextButton(const std::string& title,
                                                     const std::string& subTitle, const Size& size,
                                                     Callback onTap);
    // A rift level button "Lv<level>".
    static MenuItemSpritePtr createRiftButton(int level, const Size& size, Callback onTap);
    // The icon of that name as a button (pressed tinted grey); null for an unknown icon.
    static MenuItemSpritePtr createIconButton(const std::string& icon, Callback onTap);
    // A title and a second line on a window of the 120-pixel set (the colour scheme). The
    // labels are named "title" and "sub".
    static MenuItemSpritePtr createSubTextButton(const std::string& title,
                                                 const std::string& subText, int style,
                                                 const Size& size, Callback onTap);
    // The same with a third, smaller line ("detail") under the second.
    static MenuItemSpritePtr createSubTextButtonDetail(const std::string& title,
                                                       const std::string& subText,
                                                       const std::string& detail, int style,
                                                       const Size& size, Callback onTap);
    // The skill level-up button: the text and, under it, "SP <cost>" or "SP -" for a cost
    // below 0 (the skill is at its maximum level).
    static MenuItemSpritePtr createSkillUpButton(const std::string& text, int cost,
                                                 const Size& size, Callback onTap);
    // A menu at the origin holding the one item (for screens that place buttons one by one).
    static MenuPtr createMenu(const MenuItemPtr& item);

    // --- windows -------------------------------------------------------------------------------
    // The battle's skill caption: the text (font 30) in a window sized to it.
    static NodePtr createSkillWindow(const std::string& text);
    // The text (style font at size, colour) in a window of the 48-pixel set (style) sized to
    // it with a margin; a style outside 0 ... 119 leaves the text without a frame. The label
    // is named "text".
    static NodePtr createTextWindow(const std::string& text, int style, float size,
                                    const Color3B& color);

    // --- pop-ups -------------------------------------------------------------------------------
    // A "?" button (the "hatena" icon) at the position: a tap opens the text in a tip window
    // over the scene, the next tap anywhere closes it. Returns the menu holding the button
    // (added to parent), or null without a parent or without the icon.
    static MenuPtr addTips(const NodePtr& parent, const std::string& text, const Vec2& position,
                           float scale = 1.5f);
    // The same at a smaller scale.
    static MenuPtr addSmallTips(const NodePtr& parent, const std::string& text,
                                const Vec2& position, float scale = 1.0f);
    // The drop pop-up at the position: the item picture, its name in its rarity colour and,
    // for an auto-sold item, "+<price>G"; fades in 0.2 s, stays 1 s, fades out 0.8 s, removed.
    static NodePtr addDropInfo(const DataModelPtr& item, const NodePtr& parent,
                               const Vec2& position);
    // A full-screen black layer (alpha 50) named "prog" on the running scene with the text in
    // white (font 44) at the centre; it swallows every touch until removeProgress.
    static NodePtr showProgress(const std::string& text);
    // Removes the running scene's child named "prog"; nothing without one.
    static void removeProgress();

    // --- gauges and backgrounds ----------------------------------------------------------------
    // Battle gauge colours: 0 waiting (blue), 1 skill ready (red), 3 debuffed (cyan), 4 yellow
    // on white; other styles leave the gauge as it is.
    static void setActiveTimeGauge(GaugeView* gauge, int style);
    // The menu background picture: kind 0 "res/map/04room.jpg", another kind
    // "res/map/08konkuri.jpg", covering the main content area, dimmed to 150, behind
    // everything (z-order -100). Null without a parent or the picture.
    static NodePtr addMenuBG(const NodePtr& parent, int kind);
    // The black strip behind the banner ad (the banner rectangle).
    static NodePtr addBannerBG(const NodePtr& parent);

    // --- panels ----------------------------------------------------------------------------------
    // The item panel: icon, name, "Req. Lv" line and the effect texts, with an optional
    // button (the onTap) on the right. Its size is getItemPanelSize(), or that height by width
    // when width is given (a dialog's window is narrower than the screen).
    static NodePtr createItemPanel(const DataModelPtr& item, Callback onTap, float width = 0);
    // The main content width by 170.
    static Size getItemPanelSize();
    // The skill's panel as a button: its picture, name and level.
    static MenuItemSpritePtr createSkillPanelButton(const DataModelPtr& skill, const Size& size,
                                                    Callback onTap);
    // The skill icon as a button with its name under it.
    static MenuItemSpritePtr createSkillMenuButton(const DataModelPtr& skill, float size,
                                                   Callback onTap);
    // The normal and pressed looks of a hero button: a framed panel with the animated
    // character, its name and a second line ("Lv.<level> HP <max hp>" unless given). An empty
    // slot (null hero) shows "HERO_EMPTY"; a supporter ("is_npc" 1) adds "HERO_HELPER".
    struct HeroButtonParts
    {
        NodePtr normal;
        NodePtr selected;
    };
    static HeroButtonParts createHeroButtonParts(const DataModelPtr& hero, const Size& size,
                                                 const std::string& secondLine = "");
    static MenuItemSpritePtr createHeroMenuButton(const DataModelPtr& hero, const Size& size,
                                                  Callback onTap);
    // The small hero button: character and level only.
    static MenuItemSpritePtr createHeroMenuButtonS(const DataModelPtr& hero, const Size& size,
                                                   Callback onTap);
    // The hero panel: character, name, "Lv.%d HP %d", attack and armor, speed, "HP %d / SP %d"
    // and the detail button (calls onDetail; none without one).
    static NodePtr createHeroInfoPanel(const DataModelPtr& hero, const Size& size,
                                       Callback onDetail);

    // --- effects -----------------------------------------------------------------------------
    // Plays effect id (0 ... 58) once on the parent at the offset; the factor scales the row's
    // scale. Null for an unknown id or a missing sheet.
    static SpritePtr addEffect(int id, const NodePtr& parent, const Vec2& position,
                               float scale = 1.0f);
    // Plays effect id in a loop (column by column) with the z-order and tag.
    static SpritePtr addRepeatEffect(int id, const NodePtr& parent, const Vec2& position, int tag,
                                     int zOrder, float scale = 1.0f, float speed = 1.0f);
    // Loads the effect's sheet into the texture cache.
    static void preloadEffect(int id);

    // --- text ---------------------------------------------------------------------------------
    // The display name of an item: the text of its "name" key when the master data has one,
    // else the name itself.
    static std::string getItemName(const DataModelPtr& item);
};
