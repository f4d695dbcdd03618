#pragma once
// Doubles to and from text, exactly: the one seam between the data layer and a standard
// library that may lack floating-point std::from_chars and std::to_chars (the browser build's
// libc++ has neither). Where the standard library has them they are used as they are;
// elsewhere the portable versions below do the same work with Debian's fast_float (reading,
// correctly rounded) and {fmt} (writing the shortest text that reads back to the same double).
// Both versions are built everywhere, so the portable one is tested against the standard one.
#include <charconv>

namespace FloatChars {

// Reads a double from [first, last) as std::from_chars does in its general format: the longest
// valid prefix; ec is result_out_of_range when the number is too large or too small (not zero)
// for a double, invalid_argument when there is no number at all.
std::from_chars_result portableFromChars(const char* first, const char* last, double& value);
// Writes the shortest text that reads back to value, in scientific notation ("1.5e-07",
// "2.5e+21", "-5e+00"), as std::to_chars(first, last, value, std::chars_format::scientific)
// does; ec is value_too_large when the room is too short. value must be finite.
std::to_chars_result portableToScientific(char* first, char* last, double value);

inline std::from_chars_result fromChars(const char* first, const char* last, double& value)
{
#if defined(__cpp_lib_to_chars)
    return std::from_chars(first, last, value);
#else
    return portableFromChars(first, last, value);
#endif
}

inline std::to_chars_result toScientific(char* first, char* last, double value)
{
#if defined(__cpp_lib_to_chars)
    return std::to_chars(first, last, value, std::chars_format::scientific);
#else
    return portableToScientific(first, last, value);
#endif
}

} // namespace FloatChars
