// Page "Grafiken" / "Pictures": the header graphic and the two separator graphics with
// their previews and alignments, and the switch for the separator under the header.
#pragma once

#include <QWidget>

#include "EditingSupport.h"
#include "document/NewsletterSession.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace brevora {

class PictureChooser;
class PicturePreview;

class GraphicsPage : public GradientWidget {
  Q_OBJECT
 public:
  GraphicsPage(NewsletterSession& session, QWidget* parent = nullptr);

  void loadFromSession();
  void retranslate();

  // Group 0 header graphic, 1 separator between blocks, 2 separator above the imprint;
  // button 0 left, 1 centre, 2 right.
  QRadioButton* alignmentButton(int group, int button) const { return groups_[group].align[button]; }
  QPushButton* noSeparatorButton(int group) const { return groups_[group].remove; }
  QPushButton* openButton(int group) const { return groups_[group].open; }
  PicturePreview* preview(int group) const { return groups_[group].preview; }
  QCheckBox* headerSeparatorCheck() const { return headSeparator_; }

 signals:
  void documentChanged();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  struct Group {
    QGroupBox* box = nullptr;
    PicturePreview* preview = nullptr;
    QPushButton* open = nullptr;
    QPushButton* remove = nullptr;  // none for the header graphic
    QRadioButton* align[3] = {};
    QButtonGroup* buttons = nullptr;
    std::string NewsletterDesign::*picture = nullptr;
    Alignment NewsletterDesign::*alignment = nullptr;
  };
  void alignmentClicked();
  void showPreview(const Group& group);

  NewsletterSession& session_;
  PictureChooser* chooser_;
  Group groups_[3];
  QCheckBox* headSeparator_;
};

}  // namespace brevora
