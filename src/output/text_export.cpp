/*
 * Puts the coordinates on the clipboard with decimal commas, converting the caller's own string,
 * which keeps the commas afterwards.
 */
#include "output/text_export.h"

#include "output/coord_text.h"

namespace samplegen {

void CopyCoordText(std::string& coordText, TClip& clip) {
  PointsToCommas(coordText);
  const auto buffer = CopyToBuffer(coordText);
  clip.Open();
  clip.Clear();
  clip.SetBlock({CF_TEXT, QByteArray(buffer.get(), static_cast<qsizetype>(TextLengthZ(coordText))),
                 QImage()});
  clip.Close();
}

}  // namespace samplegen
