/*
 * Implements the tag window, plus two helpers for the mileage list's tag chooser and tag menu. The
 * window loads one category's tags into a grid, lets descriptions be edited in place, and writes
 * each edited description through the controller as soon as the grid reports the edit. Every way
 * of closing passes through done, which first commits an editor still open. m_bladZapisu carries
 * the outcome of that write from ZapiszOpis back to ZapiszEdytowany. After a good write the grid
 * is refreshed later from the event loop, once the editor is gone.
 */
#include "mileage/UZnacznikiForm.h"

#include "core/UMainForm.h"
#include "core/UOknaRejestru.h"

#include "platform/grid/DataGrid.h"
#include "platform/grid/GridModel.h"
#include "platform/widgets/ImageComboBox.h"
#include "platform/widgets/ProgramPictures.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

const QString PoleKlucza = QStringLiteral("znacz_id");
const QString PoleOpisu = QStringLiteral("znacz_opis_znacznika");
constexpr int DlugoscOpisu = 50; // the column's length

// The description's editor takes no more than the column holds.
class DelegatOpisu : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Only a line edit is capped; an editor of another type is returned unchanged.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *w = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *edit = qobject_cast<QLineEdit *>(w))
            edit->setMaxLength(DlugoscOpisu);
        return w;
    }
};

} // namespace

TZnacznikiForm::TZnacznikiForm(TDataManager *ABaza, int ARodzajZnacznik, QWidget *parent)
    : QDialog(parent), RodzajZnacznik(QString::number(ARodzajZnacznik)), m_baza(ABaza)
{
    setWindowTitle(QStringLiteral("Znaczniki"));
    resize(420, 520);
    auto *uklad = new QVBoxLayout(this);
    GridLista = new DataGrid(this);
    GridLista->setObjectName(QStringLiteral("GridLista"));
    uklad->addWidget(GridLista, 1);
    auto *panel = new QHBoxLayout;
    panel->addStretch();
    ButtonZamknij = new QPushButton(applicationPictures().icon(ApplicationPicture::Close), QStringLiteral("Zamknij"), this);
    ButtonZamknij->setObjectName(QStringLiteral("ButtonZamknij"));
    ButtonZamknij->setAutoDefault(false);
    // A click leaves the focus in a description being typed, so closing writes it
    // (and a failed write keeps the window open with the text).
    ButtonZamknij->setFocusPolicy(Qt::NoFocus);
    panel->addWidget(ButtonZamknij);
    uklad->addLayout(panel);
    // accept ends in done, so clicking Zamknij first writes a description still being typed.
    connect(ButtonZamknij, &QPushButton::clicked, this, &QDialog::accept);

    TFiltrZnacznik filtr;
    filtr.Kategoria = RodzajZnacznik;
    // The controller's query is filled for this category only; the grid reads it next through
    // Kwerenda.
    m_kontroler.PobierzListe(m_baza, &filtr);
    GridLista->setEnabled(false);
    GridLista->setKeyField(PoleKlucza);
    GridLista->setImageList(int(TKolumnaGrida::Obrazki::Liczby), &numberedTagPictures());
    GridLista->setGridLayout(m_kontroler.UstawGrida().DoGrida());
    GridLista->setQuery(&m_kontroler.Kwerenda());
    const int kolumnaOpisu = GridLista->gridModel()->columnOfField(PoleOpisu);
    // Without a description column no delegate is set, and descriptions are then typed without the
    // length cap.
    if (kolumnaOpisu >= 0)
        GridLista->setItemDelegateForColumn(kolumnaOpisu, new DelegatOpisu(GridLista));
    DoOpisu();
    GridLista->setEnabled(true);
    // Only edits of the description column are written; edits of other fields are ignored here.
    connect(GridLista, &DataGrid::cellEdited, this,
            [this](int AWiersz, const QString &APole, const QVariant &AWartosc) {
                if (APole == PoleOpisu)
                    ZapiszOpis(AWiersz, AWartosc);
            });
}

int TZnacznikiForm::Pokaz(TZnacznik &AObiekt, int ARodzajZnacznik)
{
    TZnacznikiForm okno(MainForm->Baza(), ARodzajZnacznik, MainForm);
    const int wynik = okno.exec();
    // When the result is Accepted but there is no current row, AObiekt is left unchanged.
    // Otherwise the tag is read again by its key, so it carries any description written in the
    // window.
    if (wynik == QDialog::Accepted && okno.GridLista->currentRow() >= 0) {
        TFiltrZnacznik filtr;
        filtr.Id = QString::number(okno.GridLista->currentKey().toInt());
        okno.m_kontroler.PobierzWybrany(MainForm->Baza(), &filtr, QString(), &AObiekt);
    }
    return wynik;
}

void TZnacznikiForm::ZapiszOpis(int AWiersz, const QVariant &AOpis)
{
    const GridModel *model = GridLista->gridModel();
    const int klucz = model->value(AWiersz, PoleKlucza).toInt();
    const QString opis = AOpis.toString();
    // A key of 0 or below is no stored tag. Example: the cell shows "Paliwo" and the editor
    // commits "Paliwo", so there is no write and no refresh.
    if (klucz <= 0 || opis == model->value(AWiersz, PoleOpisu).toString())
        return; // nothing typed
    // Bezpiecznie runs the write and shows any error; its false result is kept in m_bladZapisu so
    // ZapiszEdytowany can tell that the commit failed.
    m_bladZapisu = !Bezpiecznie(this, [&] {
        TZnacznik znacznik;
        TFiltrZnacznik filtr;
        filtr.Id = QString::number(klucz);
        // The tag is read whole and only its description is replaced, so Aktualizuj writes the
        // other fields back as they are stored.
        if (!m_kontroler.PobierzWybrany(m_baza, &filtr, QString(), &znacznik))
            throw TBlad(TKontroler::BladBrakRekordu);
        znacznik.OpisZnacznika = opis;
        m_kontroler.Aktualizuj(m_baza, &znacznik);
    });
    if (!m_bladZapisu) // once the editor is closed: the grid shows what the table holds now
        QMetaObject::invokeMethod(this, [this] {
            GridLista->refresh();
            // The refresh can move the current cell, so DoOpisu puts it back on the description of
            // the current row.
            DoOpisu();
        }, Qt::QueuedConnection);
}

void TZnacznikiForm::DoOpisu()
{
    // NoUpdate leaves the selection as it is and only moves the current cell. With no row or no
    // description column nothing changes.
    const int wiersz = GridLista->currentRow();
    const int kolumna = GridLista->gridModel()->columnOfField(PoleOpisu);
    if (wiersz >= 0 && kolumna >= 0)
        GridLista->selectionModel()->setCurrentIndex(GridLista->model()->index(wiersz, kolumna),
                                                     QItemSelectionModel::NoUpdate);
}

bool TZnacznikiForm::ZapiszEdytowany()
{
    const int kolumna = GridLista->gridModel()->columnOfField(PoleOpisu);
    const QModelIndex indeks = GridLista->model()->index(GridLista->currentRow(), kolumna);
    // The widget of the current description cell is taken as its open editor; with none there is
    // nothing to write and closing may go on.
    QWidget *edytor = indeks.isValid() ? GridLista->indexWidget(indeks) : nullptr;
    if (!edytor)
        return true;
    // Reset before the commit so that a failure left from an earlier write does not count.
    // ZapiszOpis sets the flag again during commitData.
    m_bladZapisu = false;
    // Through the view, as leaving the cell does: while the value is written the
    // editor does not react to losing the focus (to a message box), so it
    // stays open with its text when the write fails.
    QAbstractItemDelegate *delegat = GridLista->itemDelegateForIndex(indeks);
    // The flag check right after this emit relies on ZapiszOpis having run within it.
    emit delegat->commitData(edytor);
    if (m_bladZapisu)
        return false;
    // closeEditor lets the view drop the editor, just as leaving the cell would.
    emit delegat->closeEditor(edytor);
    return true;
}

void TZnacznikiForm::done(int r)
{
    // Accept, reject, Esc and the title bar's close all end in done, so each of them first writes
    // an open description.
    if (!ZapiszEdytowany())
        return; // the text stays in its cell: the user may correct it or drop it (Esc in the cell)
    QDialog::done(r);
}

bool TZnacznikiForm::LadujImageComboBox(TDataManager *ABaza, const TFiltrZnacznik *AFiltr, TListaTekstow *ALista,
                                        ImageComboBox *AComboBoxZnaczniki, QMenu *AMenu)
{
    QList<TPozycjaZnacznika> wybor, menu;
    TZnacznikKontroler kontroler;
    // Lists are asked for only for the widgets given, so a null combo box or a null menu is left
    // untouched. A false result returns before any widget is cleared.
    if (!kontroler.LadujImageComboBox(ABaza, AFiltr, ALista, AComboBoxZnaczniki ? &wybor : nullptr,
                                      AMenu ? &menu : nullptr))
        return false;
    const ImageList &obrazki = numberedTagPictures();
    if (AComboBoxZnaczniki) {
        // Blocked so that clearing and refilling runs no reaction in the caller; index 0 is the
        // first item.
        const QSignalBlocker blokada(AComboBoxZnaczniki);
        AComboBoxZnaczniki->clear();
        AComboBoxZnaczniki->setImageList(obrazki);
        for (const TPozycjaZnacznika &p : wybor)
            AComboBoxZnaczniki->addImageItem(p.Tekst, p.NrObrazka, p.NrObrazka);
        AComboBoxZnaczniki->setCurrentIndex(0);
    }
    if (AMenu) {
        AMenu->clear();
        for (const TPozycjaZnacznika &p : menu)
            AMenu->addAction(obrazki.icon(p.NrObrazka), p.Tekst)->setData(p.NrObrazka);
    }
    return true;
}

int TZnacznikiForm::NrZnacznika(const QAction *APozycja)
{
    // A null action gives 0, the same value as "Brak".
    return APozycja ? APozycja->data().toInt() : 0;
}
