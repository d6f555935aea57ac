// Spell checking for the fields of the main window's pages that hold the newsletter's words.
#pragma once

#include <QString>

class QWidget;

namespace brevora {

class BlockPage;
class HeaderFooterPage;

// Loads the user's dictionary choice and own words from userDataDir and attaches spell
// checking to the visual and HTML editors and the block's headline and link text. The
// dictionary itself loads once window has been drawn for the first time.
void AttachSpellChecking(const QString& userDataDir, QWidget* window, BlockPage* blocks);
// The same for the subject, the header lines and the footer's text fields.
void AttachSpellChecking(HeaderFooterPage* headerFooter);

}  // namespace brevora
