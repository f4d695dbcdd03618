#pragma once
// An animated character drawn from a sprite sheet. A character's block on the sheet holds its
// frames three to a row, all of one size: row 0 faces the viewer, row 1 faces left, row 2 faces
// right, each with the steps left stride, standing, right stride; row 3 is the fallen pose.
// Frame i is the cell at column i mod 3 and row i / 3, shifted by the block's offset.
//
// Kinds of sheet (the pattern type):
//   0 a single character's sheet (the whole picture is its block), frames of a given size;
//   1 a block of a multi-character sheet, 24 x 32 frames from a given offset;
//   2 the same with 32 x 48 frames;
//   3 a monster sheet: 72 x 128 blocks of 24 x 32 frames, as many to a row as the picture is
//     wide, the monster's index counting blocks row by row from the top left.
//
// The view is a node of one frame's size (anchor at the centre) holding the sprite; tinting or
// fading the view tints or fades the character. Actions run on the view (moves, turns) leave
// the motion alone, which runs on the sprite. Pixel art is drawn with nearest filtering.
//
// Builders return null when the sheet cannot be loaded or the first frame does not lie on it:
// a look whose picture is missing shows nothing rather than an empty box. A motion whose row is
// not on the sheet (a picture of one frame) shows the first frame, still.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/render/Sprite.h"

class CharacterChipView : public Node
{
  public:
    static constexpr int kFramesPerRow = 3;
    static constexpr double kStepSeconds = 0.2;

    enum PatternType
    {
        kPatternSingle = 0,
        kPatternMulti = 1,
        kPatternMultiLarge = 2,
        kPatternMonster = 3,
    };
    // Motions are the rows of the block.
    enum Motion
    {
        kMotionFront = 0,
        kMotionLeft = 1,
        kMotionRight = 2,
        kMotionFallen = 3,
    };
    static constexpr int kMotionCount = 4;

    // A single character's sheet with frames of width x height pixels.
    static std::shared_ptr<CharacterChipView> createChipView(const std::string& file, int width,
                                                             int height, bool pixelArt);
    // The block at (offx, offy) pixels of a multi-character sheet; pattern 1 (24 x 32 frames)
    // or 2 (32 x 48 frames); any other pattern gives null.
    static std::shared_ptr<CharacterChipView> createChipViewWithMulti(const std::string& file,
                                                                      float offx, float offy,
                                                                      int pattern, bool pixelArt);
    // The monster of that index (0 and up) on a monster sheet; null for a negative index.
    static std::shared_ptr<CharacterChipView> createChipViewMonster(const std::string& file,
                                                                    int kind, bool pixelArt);

    CharacterChipView();

    // Switches to the motion's frames: the walk (left stride, standing, right stride,
    // standing) for the three facings, the three fallen frames for the fallen motion, each
    // shown kStepSeconds. With loop the sequence repeats for ever; without it, it plays once
    // and stays on its last frame. Other motions are ignored.
    void setMotion(int motion, bool loop = true);
    int getMotion() const { return motion_; }
    // Sets the frame size of a multi-character pattern (1: 24 x 32, 2: 32 x 48) and shows the
    // current motion again with it; other patterns keep the frame size.
    void setPatternType(int pattern);
    int getPatternType() const { return pattern_; }
    // Frame index of the sheet as a rectangle of the picture (see the layout above). A frame
    // outside the picture is still returned; showFrame checks.
    SpriteFrame createFrame(int index) const;
    // Shows one frame, still (the motion stops). Frames not on the sheet show frame 0.
    void showFrame(int index);
    // The frame indices a motion plays (empty for an unknown motion).
    static std::vector<int> getMotionFrames(int motion);

    const SpritePtr& getSprite() const { return sprite_; }
    const std::string& getFile() const { return file_; }
    Size getFrameSize() const { return frameSize_; }
    Vec2 getFrameOffset() const { return frameOffset_; }

  private:
    static std::shared_ptr<CharacterChipView> build(const std::string& file, Size frameSize,
                                                    Vec2 offset, int pattern, bool pixelArt);
    bool isOnSheet(int index) const;
    void resize();

    std::string file_;
    Size frameSize_;
    Vec2 frameOffset_;
    int pattern_ = kPatternSingle;
    int motion_ = kMotionFront;
    bool loop_ = true;
    SpritePtr sprite_;
};
using CharacterChipViewPtr = std::shared_ptr<CharacterChipView>;
