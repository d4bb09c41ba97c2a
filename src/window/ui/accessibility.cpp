/*
 * Gives Qt an accessible interface for three of the window's widget classes, picked by class name
 * in a factory that is registered once per process.
 */
#include "window/ui/accessibility.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace samplegen {

namespace {

QAccessibleInterface* WindowKinds(const QString& className, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (widget == nullptr) return nullptr;
  // A window's name is its caption (QAccessibleWidget reads it for windows).
  if (className == QLatin1String("samplegen::TForm1")) {
    return new QAccessibleWidget(widget, QAccessible::Window);
  }
  if (className == QLatin1String("samplegen::TPanel")) {
    return new QAccessibleWidget(widget, QAccessible::Pane);
  }
  if (className == QLatin1String("samplegen::TImageView")) {
    return new QAccessibleWidget(widget, QAccessible::Graphic);
  }
  // Null leaves the class to Qt's other lookups, so widgets such as TButton keep the interface of
  // their Qt base class.
  return nullptr;
}

}  // namespace

void InstallAccessibility() {
  // The initialiser runs on the first call only.
  static const bool installed = [] {
    QAccessible::installFactory(WindowKinds);
    return true;
  }();
  (void)installed;
}

}  // namespace samplegen
