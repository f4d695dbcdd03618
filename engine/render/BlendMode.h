#pragma once
// How a drawn colour combines with what is already there.
enum class BlendMode
{
    Alpha,    // ordinary transparency
    Additive, // light: adds the colour (glows, flashes)
    None      // replaces
};
