#pragma once
// Texts in the game's files (a race's name, the player's name and location in
// a save game's header) are in the code page of the tools that wrote them: on
// Windows the system's ANSI code page, elsewhere Windows-1252, the code page of
// the game's Western editions. The program's own texts are UTF-8; these two
// are the crossings between them.

#include <string>

namespace kestrova {

// Converts UTF-8 text to the game's code page. False, with gameText emptied,
// when the text holds a character that code page lacks, or is not valid UTF-8:
// no character is ever replaced by a look-alike or a question mark.
bool ToGameText(const std::string& text, std::string& gameText);

// Converts a text of the game's files to UTF-8, for showing it. Every byte, or
// byte sequence, that the code page does not define becomes U+FFFD, never a
// look-alike and never the byte itself: the result is always valid UTF-8.
std::string FromGameText(const std::string& gameText);

}  // namespace kestrova
