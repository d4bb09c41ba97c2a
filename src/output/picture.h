// The picture: a bitmap with a pen and a brush whose colours persist from one
// drawing to the next, drawn with figures given by bounding rectangles.
//
// A figure's rectangle (left, top, right, bottom) covers the pixels from left
// to right - 1 and from top to bottom - 1, so (0, 0, W, H) is exactly the whole
// picture. Pixels outside the picture are not drawn.
#pragma once

#include <QImage>
#include <QSize>

namespace samplegen {

inline constexpr QRgb clWhite = 0xFFFFFFFF;
inline constexpr QRgb clRed = 0xFFFF0000;
inline constexpr QRgb clBlack = 0xFF000000;

class TPicture {
 public:
  bool Exists() const { return !Image_.isNull(); }
  // Brings the picture into being on first use: white, at the size given
  // (the picture control's size in device pixels at that moment), black pen,
  // white brush.
  void Ensure(QSize size);

  void SetPenColor(QRgb c) { Pen_ = c; }
  void SetBrushColor(QRgb c) { Brush_ = c; }
  QRgb PenColor() const { return Pen_; }
  QRgb BrushColor() const { return Brush_; }

  // One-pixel outline in the pen's colour along the border of the area,
  // the inside filled with the brush.
  void Rectangle(int left, int top, int right, int bottom);
  // The ellipse inscribed in the area, outlined with the pen, filled with the brush.
  void Ellipse(int left, int top, int right, int bottom);

  const QImage& Image() const { return Image_; }

 private:
  QImage Image_;
  QRgb Pen_ = clBlack;
  QRgb Brush_ = clWhite;
};

}  // namespace samplegen
