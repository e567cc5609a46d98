// The colours every picture is drawn with, and the one-character names the
// pixel grids use for them, so a grid can be read and edited as text.
#pragma once

#include <SFML/Graphics/Color.hpp>

namespace art {

namespace colour {
inline const sf::Color none{0, 0, 0, 0};
inline const sf::Color outline{0x10, 0x10, 0x1c};
inline const sf::Color stoneDark{0x3c, 0x3c, 0x58};
inline const sf::Color stoneMid{0x5c, 0x5c, 0x7c};
inline const sf::Color stoneLight{0x8c, 0x8c, 0xac};
inline const sf::Color skyDeep{0x0c, 0x10, 0x30};
inline const sf::Color skyMid{0x18, 0x20, 0x50};
inline const sf::Color skyLow{0x28, 0x30, 0x6c};
inline const sf::Color starBlue{0xa8, 0xd8, 0xfc};
inline const sf::Color starGold{0xfc, 0xd8, 0x80};
inline const sf::Color armourLight{0x5c, 0x94, 0xfc};
inline const sf::Color armourDark{0x30, 0x50, 0xb8};
inline const sf::Color steel{0xbc, 0xbc, 0xbc};
inline const sf::Color white{0xfc, 0xfc, 0xfc};
inline const sf::Color skin{0xfc, 0xbc, 0xa0};
inline const sf::Color hair{0xa0, 0x50, 0x30};
inline const sf::Color leather{0x50, 0x30, 0x00};
inline const sf::Color enemyLight{0xfc, 0x74, 0x60};
inline const sf::Color enemyMid{0xd8, 0x28, 0x00};
inline const sf::Color enemyDark{0x88, 0x14, 0x00};
inline const sf::Color titleLight{0xfc, 0xe0, 0xa8};
inline const sf::Color titleMid{0xfc, 0xa0, 0x44};
inline const sf::Color titleDark{0xa8, 0x40, 0x00};
// One step darker than the darkest stone, for the keep's shadowed faces; of
// the stone family, between the outline tone and the darkest stone.
inline const sf::Color stoneDeep{0x24, 0x24, 0x3a};
}  // namespace colour

// The grid alphabet. '.' is a pixel left as it was (transparent on a fresh
// sprite); every other character paints one opaque colour.
//   k outline      1 2 3 stone dark/mid/light    x stone deep
//   a b c sky deep/mid/low                       W white   L star blue   Y star gold
//   B D armour light/dark   g steel   s skin   h hair   n leather
//   r R m enemy light/mid/dark                   T o O title light/mid/dark
// Returns false for a character outside the alphabet.
bool colourOf(char symbol, sf::Color& result);

}  // namespace art
