#pragma once
// Every named window control carries its component name as objectName and as accessible name,
// so tests find it by findChild and a screen reader or script by name; its caption (and hint)
// go into the accessible description.

#include <QString>
#include <QWidget>

namespace korvan {

template <typename W>
W* Named(W* widget, const char* name, const QString& description = {}) {
  widget->setObjectName(QString::fromLatin1(name));
  widget->setAccessibleName(QString::fromLatin1(name));
  if (!description.isEmpty()) widget->setAccessibleDescription(description);
  return widget;
}

inline QString Qs(const std::string& s) { return QString::fromStdString(s); }

}  // namespace korvan
