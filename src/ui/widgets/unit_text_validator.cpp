/*
 * Passes a line edit's text through UnitText with no length limit. Each keystroke is therefore
 * rewritten at once into the stored form and always accepted, never rejected.
 */
#include "ui/widgets/unit_text_validator.h"

#include <QLineEdit>
#include <limits>

#include "model/unit_text.h"

namespace korvan {
namespace {

QString Stored(const QString& text) {
  return QString::fromLatin1(
      UnitText(text.toStdString(), std::numeric_limits<size_t>::max(), false));
}

}  // namespace

UnitTextValidator::UnitTextValidator(QLineEdit* box) : QValidator(box) {
  box->setValidator(this);
  const QString which = QStringLiteral(
      "The unit keeps plain ASCII: letters, digits, the blank and the signs (32 to 126);"
      " a letter with a mark is kept as its plain letter (\u00C9 as E, \u00DF as ss).");
  box->setToolTip(box->toolTip().isEmpty() ? which : box->toolTip() + QLatin1Char('\n') + which);
}

QValidator::State UnitTextValidator::validate(QString& input, int& pos) const {
  const QString before = input.left(pos);
  input = Stored(input);
  // The cursor goes to the converted length of the text before it, so a character that grows or
  // shrinks in conversion still leaves the cursor after the same input.
  pos = static_cast<int>(Stored(before).size());
  return Acceptable;
}

void UnitTextValidator::fixup(QString& input) const {
  input = Stored(input);
}

}  // namespace korvan
