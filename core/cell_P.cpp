#include "cell_P.h"

namespace sa {

void TCell::Draw(Canvas& canvas) const {
  canvas.SetPenWidth(1);
  const TColor grey = GreyColor(static_cast<std::uint8_t>(GreyLevel & 0xFF));
  canvas.SetBrushColor(grey);
  canvas.SetPenColor(grey);
  if (Highlighted) canvas.SetBrushColor(clGreen);
  canvas.Rectangle(FPositionX - FSize, FPositionY - FSize, FPositionX + FSize, FPositionY + FSize);
}

}  // namespace sa
