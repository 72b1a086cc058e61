#pragma once
// A name box that takes only what the unit stores (printable ASCII; a letter with a mark becomes
// its plain letter as it is typed), so the box never shows a character the name will not keep.

#include <QValidator>

class QLineEdit;

namespace korvan {

class UnitTextValidator : public QValidator {
 public:
  // Installs itself on box and says in its tool tip which characters the unit keeps.
  explicit UnitTextValidator(QLineEdit* box);
  State validate(QString& input, int& pos) const override;
  void fixup(QString& input) const override;
};

}  // namespace korvan
