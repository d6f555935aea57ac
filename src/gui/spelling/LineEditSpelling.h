// Spell checking in a one-line field: the unknown words get the wavy underline (the field's
// own text layout draws it, given as input-method formats, which leave the text and its undo
// alone) and the field's context menu gets the spelling entries.
#pragma once

#include <QObject>

class QLineEdit;

namespace brevora {

class LineEditSpelling : public QObject {
  Q_OBJECT
 public:
  static LineEditSpelling* Attach(QLineEdit* edit);

  // Where the field shows wavy underlines now, as (start, length).
  QList<QPair<int, int>> marks() const { return marks_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  explicit LineEditSpelling(QLineEdit* edit);
  void mark();
  void showMenu(const QPoint& pos, const QPoint& globalPos);

  QLineEdit* edit_;
  QList<QPair<int, int>> marks_;
};

}  // namespace brevora
