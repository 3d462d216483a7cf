/*
 * Constructs a cell from its centre, half side and fill colour, without painting.
 */
#include "cell_P.h"

namespace sa {

TCell::TCell(std::int32_t positionX, std::int32_t positionY, std::int32_t size,
             std::int32_t fillColor)
    : FPositionX(positionX), FPositionY(positionY), FSize(size), FFillColor(fillColor) {}

}  // namespace sa
