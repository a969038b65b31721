#pragma once

#include "core/UZnacznikKontroler.h"

#include <QDialog>

class DataGrid;
class ImageComboBox;
class QAction;
class QMenu;
class QPushButton;
class TDataManager;

// The tag window: the tags of one category, whose descriptions the user
// types in place (the number column is read-only; tags are never added or
// deleted here). A description is written when the user leaves its cell or
// its row, and one still being typed is written however the window closes.
// An error writing it is always shown; when it happens as the window closes,
// the window stays open with the text still in its cell (Esc in the cell
// drops it).
//
// "Zamknij" closes it with Accepted, the title bar or Esc with Rejected.
class TZnacznikiForm : public QDialog
{
    Q_OBJECT
public:
    TZnacznikiForm(TDataManager *ABaza, int ARodzajZnacznik, QWidget *parent = nullptr);

    // Shows the tags of category ARodzajZnacznik modally and returns the
    // result; on Accepted AObiekt first gets the tag of the current row.
    static int Pokaz(TZnacznik &AObiekt, int ARodzajZnacznik);

    // Fills the tag chooser and the tag sub-menu of the mileage list with the
    // tags the filter selects, ordered by number (any of them may be
    // missing). The chooser gets an empty item with picture 0, then each tag's
    // description with the picture of its number; each item carries the tag
    // number (ImageComboBox::value), and the chooser's signals are blocked
    // while it is filled. The sub-menu loses its items and gets "Brak" with
    // picture 0, then one item per tag; each item carries its tag number
    // (NrZnacznika), the caller connects what a click does (QMenu::triggered).
    // False when the filter is missing; a read error raises and changes nothing.
    static bool LadujImageComboBox(TDataManager *ABaza, const TFiltrZnacznik *AFiltr, TListaTekstow *ALista,
                                   ImageComboBox *AComboBoxZnaczniki, QMenu *AMenu);
    // The tag number of a sub-menu item (0 for "Brak").
    static int NrZnacznika(const QAction *APozycja);

    // The category shown, as text.
    QString RodzajZnacznik;

    DataGrid *GridLista = nullptr;
    QPushButton *ButtonZamknij = nullptr;

    // Writes a description still being typed (the cell's editor open); false
    // when writing it failed (the error has been shown).
    bool ZapiszEdytowany();

protected:
    void done(int r) override;

private:
    // Writes the description typed for the row; the error is shown.
    void ZapiszOpis(int AWiersz, const QVariant &AOpis);
    // Makes the description the current cell of the current row, so that typing edits it.
    void DoOpisu();

    TDataManager *m_baza;
    TZnacznikKontroler m_kontroler;
    bool m_bladZapisu = false;
};
