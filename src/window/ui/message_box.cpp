#include "window/ui/message_box.h"

#include <QGridLayout>
#include <QSpacerItem>

namespace samplegen {

void FitCaption(QMessageBox& box) {
  // QMessageBox sizes itself from its text and ignores a minimum width; a
  // spacer across its grid is what holds it open.
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (grid == nullptr) return;
  const int width = box.fontMetrics().horizontalAdvance(box.windowTitle()) + TitleBarAllowance;
  grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Expanding),
                grid->rowCount(), 0, 1, grid->columnCount());
}

}  // namespace samplegen
