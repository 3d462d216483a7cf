#pragma once

#include <QImage>
#include <QRegion>
#include <QTransform>
#include <optional>
#include <vector>

class QPainter;

namespace sa {

// Which pixel of a picture (0 .. size - 1) each of `count` device pixels from `first` on shows,
// where the picture's coordinate v lies at device coordinate v * scale + offset: the pixel under
// the device pixel's centre. Every picture pixel thus becomes a sharp block one or more device
// pixels wide (at a scale of 1 or more), and neighbouring blocks meet without a gap.
void MapDevicePixels(int first, int count, double scale, double offset, int size,
                     std::vector<int>& map);

// The 32-bit image a widget's painter paints on, such as the window's backing store, where the
// widget's own pixels can be written straight into it.
struct TDeviceImage {
  QImage* Image;
  // From the widget's coordinates to the image's pixels: a scale and an offset.
  QTransform Transform;
  // The image's pixels this paint may change: within the widget and what the system allows.
  QRegion Pixels;
  std::uint32_t* Line(int y) const { return reinterpret_cast<std::uint32_t*>(Image->scanLine(y)); }
};

// Whether the painter paints into its widget's window's backing store: what the screen shows,
// rather than a grab or a print.
bool PaintsOnScreen(QPainter& painter);

// The painter's image, when it paints on one whose opaque pixels are 0xFFRRGGBB words and maps
// the widget by a scale and an offset only; nothing for any other device.
std::optional<TDeviceImage> DeviceImage(QPainter& painter, const QRect& widget,
                                        const QRegion& region);

}  // namespace sa
