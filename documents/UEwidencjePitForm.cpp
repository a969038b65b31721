/*
 * The window where the user picks a year, a settlement period and a vehicle of the firm from
 * TekstIdFirmy, and then either computes that vehicle's month-by-month PIT statement or lists the
 * period's trips for VAT, and prints either one. The PIT tab does not keep its own rows. Two
 * models read the controller's month table by reference: one for the grid and one for its totals
 * footer. Both are reset after each computation or clear, and a sort proxy sits between the grid
 * and its model. Changing the year or the vehicle empties the table. Printing builds a
 * TZestawienieNaglowek from the chosen row or period, asks for parameters in a dialog, and then
 * opens the print window.
 */
#include "documents/UEwidencjePitForm.h"

#include "core/UDataWspolne.h"
#include "core/UKontrolki.h"
#include "core/UFirmaKontroler.h"
#include "core/UGlobalnyHelper.h"
#include "core/UMainForm.h"
#include "core/UOknaKomunikaty.h"
#include "core/UOknaRejestru.h"
#include "documents/UDrukujForm.h"
#include "documents/UZestawieniaDialogForm.h"
#include "documents/UZestawienieNaglowek.h"
#include "mileage/UPracownikKontroler.h"

#include "platform/grid/DataGrid.h"
#include "platform/grid/GridFormat.h"
#include "platform/widgets/ParentOwned.h"
#include "platform/widgets/ProgramPictures.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QComboBox>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>

// Set by Pokaz to the newest window. Being a QPointer, it turns null once that window is deleted
// on close.
QPointer<QWidget> EwidencjePitForm;

// The month table as the statement grid shows it, or (ASuma) its one footer
// row with the totals of the month columns. The first column holds the row
// numbers; the others follow the controller's grid layout.
class TModelEwidencjiPit : public QAbstractTableModel
{
public:
    // m_pola maps each layout column to the table's field index by the column's field name. data()
    // shows a negative index as an empty cell.
    TModelEwidencjiPit(const TDataSetEwidencjaPit &ADane, const TUkladGrida &AUklad, bool ASuma, QObject *parent)
        : QAbstractTableModel(parent), m_dane(ADane), m_uklad(AUklad), m_suma(ASuma)
    {
        for (const TKolumnaGrida &k : m_uklad.Kolumny)
            m_pola.append(m_dane.fieldIndex(k.Pole));
    }

    // After the month table changed.
    void Przeladuj()
    {
        // No data changes between these calls: the controller's table has already been replaced or
        // cleared. The reset makes the views, and the sort proxy, read row counts and values
        // again.
        beginResetModel();
        endResetModel();
    }

    int rowCount(const QModelIndex &p = {}) const override
    {
        // A flat table: no index has children.
        if (p.isValid())
            return 0;
        // The footer model always has exactly one row, even when the table is empty.
        return m_suma ? 1 : m_dane.rowCount();
    }
    // One column more than the layout, for the row numbers in column 0.
    int columnCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : int(m_uklad.Kolumny.size()) + 1; }

    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o != Qt::Horizontal)
            return {};
        if (role == Qt::DisplayRole) {
            // Section 0 is the row-number column, so layout column k is section k+1.
            if (section == 0)
                return QStringLiteral("Lp");
            // With Grupa "Limit" and Tytul "za okres", the header reads "Limit" above "za okres".
            // The grid header is sized for these two lines.
            const TKolumnaGrida &k = m_uklad.Kolumny.at(section - 1);
            // The header group above its title.
            return k.Grupa.isEmpty() ? k.Tytul : k.Grupa + u'\n' + k.Tytul;
        }
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        return {};
    }

    QVariant data(const QModelIndex &i, int role) const override
    {
        if (!i.isValid())
            return {};
        const int c = i.column();
        // Alignment is answered before the footer branch, so each footer total lines up with its
        // column above.
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(c == 0 ? Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter)
                                              : m_uklad.Kolumny.at(c - 1).Wyrownanie);
        if (m_suma) {
            if (role == Qt::FontRole) {
                QFont f;
                f.setBold(true);
                return f;
            }
            // Only columns flagged SumaStopki get a total. Column 0 and all other roles stay
            // empty, except the bold font.
            if (role != Qt::DisplayRole || c == 0 || !m_uklad.Kolumny.at(c - 1).SumaStopki)
                return {};
            const TKolumnaGrida &k = m_uklad.Kolumny.at(c - 1);
            Money suma;
            // Every row of the month table is summed each time the cell is drawn, so the total
            // follows the table without any stored state.
            for (int r = 0; r < m_dane.rowCount(); ++r)
                suma += m_dane.value(r, m_pola.at(c - 1)).value<Money>();
            // FormatSumy is printf-like; the result is trimmed so that width padding does not push
            // the text off its alignment.
            return GridFormat::printfLike(suma, k.FormatSumy).trimmed();
        }
        if (c == 0) {
            if (role == Qt::DisplayRole)
                return QString::number(i.row() + 1);
            if (role == Qt::UserRole)
                return i.row();
            return {};
        }
        const int pole = m_pola.at(c - 1);
        if (pole < 0)
            return {};
        const QVariant v = m_dane.value(i.row(), pole);
        if (role == Qt::UserRole) { // the order of a column by its values
            // Amounts sort by their raw value as a number, not by their formatted text.
            if (v.canConvert<Money>() && v.metaType() == QMetaType::fromType<Money>())
                return double(v.value<Money>().raw());
            return v;
        }
        // Null values, such as the period name and odometer readings of a month without its own
        // period, show as empty cells.
        if (role != Qt::DisplayRole || !v.isValid() || v.isNull())
            return {};
        const QString &format = m_uklad.Kolumny.at(c - 1).Format;
        if (v.metaType() == QMetaType::fromType<Money>())
            return format.isEmpty() ? GridFormat::amount(v.value<Money>()) : GridFormat::number(v.value<Money>(), format);
        if (v.metaType().id() == QMetaType::LongLong || v.metaType().id() == QMetaType::Int)
            return format.isEmpty() ? v.toString() : GridFormat::number(Money::fromInt(v.toLongLong()), format);
        return v.toString();
    }

private:
    const TDataSetEwidencjaPit &m_dane;
    TUkladGrida m_uklad;
    bool m_suma;
    QList<int> m_pola;
};

namespace {

QPushButton *przycisk(QWidget *ARodzic, const QString &APodpis, const char *ANazwa)
{
    auto *b = new QPushButton(APodpis, ARodzic);
    b->setObjectName(QString::fromLatin1(ANazwa));
    // Keeps the button from acting as a default button that Enter would press.
    b->setAutoDefault(false);
    return b;
}

// Lays a data grid out with the controller's columns (disabled meanwhile).
void ulozGrid(DataGrid *AGrid, const TUkladGrida &AUklad)
{
    AGrid->setEnabled(false);
    AGrid->setGridLayout(AUklad.DoGrida());
    AGrid->setEnabled(true);
}

} // namespace

TEwidencjePitForm::TEwidencjePitForm(TDataManager *ABaza, QWidget *parent) : QWidget(parent), m_baza(ABaza)
{
    // Closing deletes the window, which also clears the EwidencjePitForm pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Tytul);
    setWindowIcon(applicationPictures().icon(ApplicationPicture::Statements));
    resize(1100, 620);
    // The widgets must exist before UstawInterfejs fills them with data.
    ZbudujOkno();
    UstawInterfejs();
}

TEwidencjePitForm::~TEwidencjePitForm() = default;

TEwidencjePitForm *TEwidencjePitForm::Pokaz(QWidget *)
{
    // The parent argument is not used: every call makes a new window on the main form's connection
    // and hands it to the main form to show.
    auto *okno = new TEwidencjePitForm(MainForm->Baza());
    MainForm->DodajOkno(okno)->showMaximized();
    EwidencjePitForm = okno;
    return okno;
}

void TEwidencjePitForm::ZbudujOkno()
{
    // Above: the year and the period.
    auto *gora = new QHBoxLayout;
    // Builds a combo with its label above it, in a column of the given row layout.
    auto lista = [this](const char *ANazwa, const QString &AEtykieta, QHBoxLayout *AUklad) {
        auto *c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(ANazwa));
        c->setMinimumContentsLength(16);
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        auto *kolumna = new QVBoxLayout;
        auto *l = new QLabel(AEtykieta, this);
        l->setBuddy(c);
        kolumna->addWidget(l);
        kolumna->addWidget(c);
        AUklad->addLayout(kolumna);
        return c;
    };
    ComboBoxRok = lista("ComboBoxRok", QStringLiteral("Wybierz rok"), gora);
    // The year combo needs fewer characters than the 16 the helper sets.
    ComboBoxRok->setMinimumContentsLength(8);
    gora->addSpacing(16);
    ComboBoxOkres = lista("ComboBoxOkres", QStringLiteral("Wybierz okres"), gora);
    gora->addStretch();

    // Left: the vehicles; right: the two tabs.
    auto *podzial = new QSplitter(Qt::Horizontal, this);
    podzial->setObjectName(QStringLiteral("Splitter1"));
    podzial->setChildrenCollapsible(false);
    GridPojazdy = new DataGrid(podzial);
    GridPojazdy->setObjectName(QStringLiteral("GridPojazdy"));
    // SamId reads the current vehicle through this key field.
    GridPojazdy->setKeyField(QStringLiteral("sam_id"));
    GridPojazdy->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridPojazdy->setSelectionMode(QAbstractItemView::SingleSelection);
    PageControl1 = new QTabWidget(podzial);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    podzial->addWidget(GridPojazdy);
    podzial->addWidget(PageControl1);
    // Extra width goes to the tabs. The starting sizes add up to the 1100 pixels the constructor
    // gives the window.
    podzial->setStretchFactor(1, 1);
    podzial->setSizes({215, 885});

    // "Zestawienie PIT": the month table, its totals, the buttons.
    auto *stronaPit = new QWidget(PageControl1);
    stronaPit->setObjectName(QStringLiteral("TabSheetPit"));
    const TUkladGrida ukladPit = TEwidencjaPitKontroler::UstawGrida();
    // Both models read the same controller table. The grid shows its rows and the footer shows
    // their totals.
    m_model = new TModelEwidencjiPit(FEwidencjaPitKontroler.DataSetEwidencjaPit(), ukladPit, false, this);
    m_stopka = new TModelEwidencjiPit(FEwidencjaPitKontroler.DataSetEwidencjaPit(), ukladPit, true, this);
    m_sortowanie = new QSortFilterProxyModel(this);
    m_sortowanie->setSourceModel(m_model);
    // Sorting uses UserRole: numbers for amounts and source rows for the row numbers.
    m_sortowanie->setSortRole(Qt::UserRole);
    GridLista = new QTableView(stronaPit);
    GridLista->setObjectName(QStringLiteral("GridLista"));
    GridLista->setModel(m_sortowanie);
    GridLista->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridLista->setSelectionMode(QAbstractItemView::SingleSelection);
    GridLista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridLista->setSortingEnabled(true);
    // Starts in month order.
    GridLista->sortByColumn(0, Qt::AscendingOrder);
    GridLista->verticalHeader()->hide();
    GridLista->verticalHeader()->setDefaultSectionSize(GridLista->fontMetrics().height() + 8);
    // Room for two header lines: the group and the title.
    GridLista->horizontalHeader()->setMinimumHeight(2 * GridLista->fontMetrics().height() + 12);
    GridListaStopka = new QTableView(stronaPit);
    GridListaStopka->setObjectName(QStringLiteral("GridListaStopka"));
    GridListaStopka->setModel(m_stopka);
    GridListaStopka->horizontalHeader()->hide();
    GridListaStopka->verticalHeader()->hide();
    GridListaStopka->setFocusPolicy(Qt::NoFocus);
    GridListaStopka->setSelectionMode(QAbstractItemView::NoSelection);
    GridListaStopka->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    GridListaStopka->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The footer has the grid's row height, and its fixed height holds exactly one row plus its
    // frame. With scroll bars off, it stays a single line under the grid.
    GridListaStopka->verticalHeader()->setDefaultSectionSize(GridLista->verticalHeader()->defaultSectionSize());
    GridListaStopka->setFixedHeight(GridLista->verticalHeader()->defaultSectionSize() + 2 * GridListaStopka->frameWidth());
    // Column widths: the row numbers, then the layout's.
    GridLista->setColumnWidth(0, ukladPit.SzerokoscNumeru);
    // Wide enough for both lines of the title (group and title).
    const QFontMetrics tytuly(GridLista->horizontalHeader()->font());
    for (int c = 0; c < ukladPit.Kolumny.size(); ++c) {
        const TKolumnaGrida &k = ukladPit.Kolumny[c];
        // A column is as wide as its wider header line plus 28 pixels, and never narrower than the
        // layout's width. For example, a 90-pixel group, a 60-pixel title and Szerokosc 100 give
        // max(100, 118) = 118.
        const int tekst = std::max(tytuly.horizontalAdvance(k.Grupa), tytuly.horizontalAdvance(k.Tytul)) + 28;
        GridLista->setColumnWidth(c + 1, std::max(k.Szerokosc, tekst));
    }
    // The footer starts with the grid's widths, and the two connections below keep its widths and
    // horizontal scroll in step with the grid.
    for (int c = 0; c < m_stopka->columnCount(); ++c)
        GridListaStopka->setColumnWidth(c, GridLista->columnWidth(c));
    connect(GridLista->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int c, int, int w) { GridListaStopka->setColumnWidth(c, w); });
    connect(GridLista->horizontalScrollBar(), &QScrollBar::valueChanged, GridListaStopka->horizontalScrollBar(),
            &QScrollBar::setValue);

    // Each button takes its caption from its action and triggers it, so the action's handler is
    // the single place where the statement is generated.
    ActionZakonczenieOkresuDataSet = new QAction(QStringLiteral("Generuj zestawienie"), this);
    ActionZakonczenieOkresuDataSet->setObjectName(QStringLiteral("ActionZakonczenieOkresuDataSet"));
    ActionSzukajKilometrowkaVAT = new QAction(QStringLiteral("Generuj zestawienie"), this);
    ActionSzukajKilometrowkaVAT->setObjectName(QStringLiteral("ActionSzukajKilometrowkaVAT"));
    ButtonZestawienie = przycisk(stronaPit, ActionZakonczenieOkresuDataSet->text(), "ButtonZestawienie");
    ButtonDrukujPit = przycisk(stronaPit, QStringLiteral("Drukuj"), "ButtonDrukujPit");
    auto *przyciskiPit = new QHBoxLayout;
    przyciskiPit->addWidget(ButtonZestawienie);
    przyciskiPit->addWidget(ButtonDrukujPit);
    przyciskiPit->addStretch();
    auto *ukladStronyPit = new QVBoxLayout(stronaPit);
    ukladStronyPit->addWidget(GridLista, 1);
    ukladStronyPit->setSpacing(0);
    ukladStronyPit->addWidget(GridListaStopka);
    ukladStronyPit->addSpacing(6);
    ukladStronyPit->addLayout(przyciskiPit);
    PageControl1->addTab(stronaPit, QStringLiteral("Zestawienie PIT"));

    // "Zestawienie VAT - kilometrówka": the trips of the period.
    auto *stronaVat = new QWidget(PageControl1);
    stronaVat->setObjectName(QStringLiteral("TabSheetVat"));
    GridListaVat = new DataGrid(stronaVat);
    GridListaVat->setObjectName(QStringLiteral("GridListaVat"));
    GridListaVat->setKeyField(QStringLiteral("km_id"));
    // The trips layout shows some columns as pictures. These lists serve the active flag and the
    // numbered tags.
    GridListaVat->setImageList(int(TKolumnaGrida::Obrazki::Aktywny2), &activeFlagPictures());
    GridListaVat->setImageList(int(TKolumnaGrida::Obrazki::Liczby), &numberedTagPictures());
    ButtonRaportVat = przycisk(stronaVat, ActionSzukajKilometrowkaVAT->text(), "ButtonRaportVat");
    ButtonDrukujVat = przycisk(stronaVat, QStringLiteral("Drukuj"), "ButtonDrukujVat");
    auto *przyciskiVat = new QHBoxLayout;
    przyciskiVat->addWidget(ButtonRaportVat);
    przyciskiVat->addWidget(ButtonDrukujVat);
    przyciskiVat->addStretch();
    auto *ukladStronyVat = new QVBoxLayout(stronaVat);
    ukladStronyVat->addWidget(GridListaVat, 1);
    ukladStronyVat->addLayout(przyciskiVat);
    PageControl1->addTab(stronaVat, QStringLiteral("Zestawienie VAT - kilometrówka"));

    ButtonZamknij = przycisk(this, QStringLiteral("Zamknij"), "ButtonZamknij");
    auto *dol = new QHBoxLayout;
    dol->addStretch();
    dol->addWidget(ButtonZamknij);

    auto *uklad = new QVBoxLayout(this);
    uklad->addLayout(gora);
    uklad->addWidget(podzial, 1);
    uklad->addLayout(dol);

    // activated fires only on a choice by the user, so filling or setting the combo in code does
    // not reload the periods.
    connect(ComboBoxRok, &QComboBox::activated, this, &TEwidencjePitForm::ComboBoxRokChange);
    // Any change of the vehicle row goes through PojazdZmieniony, which clears the statement only
    // for a different vehicle.
    connect(GridPojazdy, &DataGrid::currentRowChanged, this, &TEwidencjePitForm::PojazdZmieniony);
    connect(ActionZakonczenieOkresuDataSet, &QAction::triggered, this,
            [this] { Bezpiecznie(this, [this] { GenerujZestawieniePit(); }); });
    connect(ActionSzukajKilometrowkaVAT, &QAction::triggered, this,
            [this] { Bezpiecznie(this, [this] { GenerujZestawienieVat(); }); });
    connect(ButtonZestawienie, &QPushButton::clicked, ActionZakonczenieOkresuDataSet, &QAction::trigger);
    connect(ButtonRaportVat, &QPushButton::clicked, ActionSzukajKilometrowkaVAT, &QAction::trigger);
    connect(ButtonDrukujVat, &QPushButton::clicked, this, [this] { Bezpiecznie(this, [this] { SterujZestawieniami(Vat); }); });
    connect(ButtonDrukujPit, &QPushButton::clicked, this, [this] { Bezpiecznie(this, [this] { SterujZestawieniami(Pit); }); });
    connect(ButtonZamknij, &QPushButton::clicked, this, &TEwidencjePitForm::Zamknij);
}

void TEwidencjePitForm::Zamknij()
{
    // Inside an MDI frame, the frame is closed so that it disappears with the form. Otherwise the
    // form closes itself.
    if (QWidget *ramka = parentWidget(); ramka && ramka->inherits("QMdiSubWindow"))
        ramka->close();
    else
        close();
}

void TEwidencjePitForm::keyPressEvent(QKeyEvent *e)
{
    // Esc closes the window, as it closes every list window; the fields
    // that use Esc themselves (an open list, an edit) keep it.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        Zamknij();
        e->accept();
        return;
    }
    // Every other key keeps the default handling.
    QWidget::keyPressEvent(e);
}

// --- setting up ---

void TEwidencjePitForm::UstawInterfejs()
{
    // Order matters: vehicles first, then the years, then the periods, which read the selected
    // year.
    Bezpiecznie(this, [this] {
        // The firm's vehicles.
        ulozGrid(GridPojazdy, TSamochodKontroler::UstawGridaSkroconego());
        TFiltrSamochod filtrPojazdow;
        filtrPojazdow.FirmaId = TekstIdFirmy();
        GridPojazdy->setEnabled(false);
        FSamochodKontroler.PobierzListe(m_baza, &filtrPojazdow);
        GridPojazdy->setQuery(&FSamochodKontroler.Kwerenda());
        GridPojazdy->setEnabled(true);
        // Records the first vehicle as current, so the grid's first row change to that same
        // vehicle does not clear the table again.
        PojazdZmieniony();

        // The years of the firm's active periods, today's selected.
        TFiltrOkres filtrLat;
        filtrLat.FirmaId = TekstIdFirmy();
        filtrLat.Aktywny = QStringLiteral("1");
        // The list is emptied before it is filled, so the combo's indexes match FListaLat one to
        // one, as WybranyRok expects.
        FListaLat.clear();
        TListaTekstow lata;
        FOkresKontroler.PobierzListeLat(m_baza, &filtrLat, nullptr, &FListaLat);
        TOkresKontroler::WyswietlComboBoxRok(FListaLat, lata);
        {
            WypelnijCombo(ComboBoxRok, lata, false);
            const QSignalBlocker blokada(ComboBoxRok);
            // Blocked so that selecting today's year in code sends no change signal.
            ComboBoxRok->setCurrentIndex(TOkresKontroler::DajIndexListyOkresuRok(TGlobalnyHelper::Dzis(), FListaLat));
        }

        ulozGrid(GridListaVat, TKilometrowkaKontroler::UstawGrida());
        GridListaVat->setQuery(&FKilometrowkaKontroler.Kwerenda());
        UstawComboOkresow();
    });
}

void TEwidencjePitForm::UstawComboOkresow()
{
    TFiltrOkres filtr;
    filtr.FirmaId = TekstIdFirmy();
    filtr.Aktywny = QStringLiteral("1");
    // With no year selected, the periods are not limited by year.
    if (const TOkres *rok = WybranyRok())
        filtr.Rok = QString::number(rok->Rok);
    // Emptied for the same index match that WybranyOkres relies on.
    FListaOkresow.clear();
    FOkresKontroler.PobierzListe(m_baza, &filtr, nullptr, &FListaOkresow);
    TListaTekstow okresy;
    TOkresKontroler::WyswietlComboBoxOkresow(FListaOkresow, okresy);
    WypelnijCombo(ComboBoxOkres, okresy, false);
    const QSignalBlocker blokada(ComboBoxOkres);
    // Today's period when the list has it; no selection otherwise.
    const QDate dzis = TGlobalnyHelper::Dzis();
    int i = TOkresKontroler::DajIndexListyOkresu(dzis, FListaOkresow);
    // The looked-up index is kept only when its period has exactly today's year and month. A
    // period of another month, for example when the year's list lacks the current month, leaves
    // the combo without a selection.
    if (i >= 0 && i < FListaOkresow.size()
        && (FListaOkresow[i].Rok != dzis.year() || FListaOkresow[i].Miesiac != dzis.month()))
        i = -1;
    ComboBoxOkres->setCurrentIndex(i);
}

void TEwidencjePitForm::CzyscRaport()
{
    // The table is cleared before the reset, so both views read zero rows and the footer reads
    // zero totals.
    FEwidencjaPitKontroler.DataSetEwidencjaPit().Wyczysc();
    m_model->Przeladuj();
    m_stopka->Przeladuj();
}

void TEwidencjePitForm::ComboBoxRokChange()
{
    // The statement is cleared even when loading the periods fails, since CzyscRaport runs outside
    // the guarded call.
    Bezpiecznie(this, [this] { UstawComboOkresow(); });
    CzyscRaport();
}

void TEwidencjePitForm::PojazdZmieniony()
{
    // With no current row the id is 0, so losing the selection also counts as a change of vehicle.
    const int id = SamId();
    // Re-selecting the same vehicle keeps the computed table.
    if (id == m_samId)
        return;
    m_samId = id;
    CzyscRaport();
}

int TEwidencjePitForm::SamId() const
{
    return GridPojazdy->currentRow() >= 0 ? GridPojazdy->currentValue(QStringLiteral("sam_id")).toInt() : 0;
}

const TOkres *TEwidencjePitForm::WybranyRok() const
{
    const int i = ComboBoxRok->currentIndex();
    // An index of -1, or one past the list, gives no year.
    return i >= 0 && i < FListaLat.size() ? &FListaLat[i] : nullptr;
}

const TOkres *TEwidencjePitForm::WybranyOkres() const
{
    const int i = ComboBoxOkres->currentIndex();
    return i >= 0 && i < FListaOkresow.size() ? &FListaOkresow[i] : nullptr;
}

int TEwidencjePitForm::BiezacyWierszPit() const
{
    const QModelIndex i = GridLista->currentIndex();
    if (!i.isValid())
        return -1;
    // The grid may be sorted by any column, so its row is mapped back to the month table's row.
    const int r = m_sortowanie->mapToSource(i).row();
    return r >= 0 && r < FEwidencjaPitKontroler.DataSetEwidencjaPit().rowCount() ? r : -1;
}

// --- generating ---

void TEwidencjePitForm::GenerujZestawieniePit()
{
    // With no vehicles, or no vehicle selected (below), nothing happens and no message is shown.
    if (GridPojazdy->model()->rowCount() == 0)
        return;
    const TOkres *rok = WybranyRok();
    if (!rok) {
        TKomunikat::Ostrzezenie(this, QStringLiteral("Uwaga"), KomunikatBrakRoku);
        return;
    }
    const TOkres *okres = WybranyOkres();
    if (!okres) {
        TKomunikat::Ostrzezenie(this, QStringLiteral("Uwaga"), KomunikatBrakOkresu);
        return;
    }
    const int samId = SamId();
    if (samId <= 0)
        return;
    TFiltrEwidencjaPitRaport filtr;
    filtr.Rok = QString::number(rok->Rok);
    // The year comes from the year combo and the month from the chosen period, so the table runs
    // from January to that month.
    filtr.Miesiac = QString::number(okres->Miesiac);
    filtr.PojazdId = QString::number(samId);
    filtr.FirmaId = TekstIdFirmy();
    // The models are reset only when the computation returns true. Otherwise the controller leaves
    // the table as it was, and so do the views.
    if (FEwidencjaPitKontroler.EwidencjaPitRaportDataSet(m_baza, &filtr)) {
        GridLista->setEnabled(false);
        m_model->Przeladuj();
        m_stopka->Przeladuj();
        // The longest period name shows whole.
        const int szerokosc = GridLista->columnWidth(1);
        GridLista->resizeColumnToContents(1);
        if (GridLista->columnWidth(1) < szerokosc)
            GridLista->setColumnWidth(1, szerokosc);
        GridLista->setEnabled(true);
        // The table runs from January to the chosen month: its last row is
        // that month, and "Drukuj" prints it unless the user picks another.
        const int ostatni = FEwidencjaPitKontroler.DataSetEwidencjaPit().rowCount() - 1;
        if (ostatni >= 0) {
            // The last source row is mapped to its place in the sorted view before it is selected.
            const QModelIndex miesiac = m_sortowanie->mapFromSource(m_model->index(ostatni, 0));
            GridLista->setCurrentIndex(miesiac);
            GridLista->scrollTo(miesiac);
        }
    }
}

void TEwidencjePitForm::GenerujZestawienieVat()
{
    if (GridPojazdy->model()->rowCount() == 0)
        return;
    const TOkres *okres = WybranyOkres();
    if (!okres) {
        TKomunikat::Ostrzezenie(this, QStringLiteral("Uwaga"), KomunikatBrakOkresu);
        return;
    }
    TFiltrKilometrowka filtr;
    filtr.FirmaId = TekstIdFirmy();
    // The trips list is filtered by firm, vehicle and period. The grid shows the controller's
    // query, which it was given in UstawInterfejs.
    filtr.PojazdId = QString::number(SamId());
    filtr.OkresId = QString::number(okres->Id);
    GridListaVat->setEnabled(false);
    FKilometrowkaKontroler.PobierzListe(m_baza, &filtr);
    GridListaVat->setEnabled(true);
}

// --- printing ---

void TEwidencjePitForm::SterujZestawieniami(int AJakieZestawienie)
{
    if (GridPojazdy->model()->rowCount() == 0)
        return;
    TZestawienieNaglowek naglowek;
    int okresId = 0, samId = 0;
    // For VAT, the period and vehicle come from the combos and the vehicle grid. For PIT, they
    // come from the selected statement row.
    if (AJakieZestawienie == Vat) {
        const TOkres *okres = WybranyOkres();
        if (!okres) {
            TKomunikat::Ostrzezenie(this, QStringLiteral("Uwaga"), KomunikatBrakOkresu);
            return;
        }
        okresId = okres->Id;
        samId = SamId();
    } else {
        const TDataSetEwidencjaPit &dane = FEwidencjaPitKontroler.DataSetEwidencjaPit();
        if (dane.rowCount() == 0) {
            TKomunikat::Ostrzezenie(this, QStringLiteral("Uwaga"), KomunikatBrakZestawienia);
            return;
        }
        const int r = BiezacyWierszPit();
        if (r < 0) {
            TKomunikat::Ostrzezenie(this, QStringLiteral("Uwaga"), KomunikatBrakWiersza);
            return;
        }
        const TEwidencjaPit &w = dane.Wiersz(r);
        // A month without its own period has OkrId 0 and cannot be printed. The message gives r+1,
        // which is the row number shown in column 0.
        if (w.OkrId <= 0) {
            TKomunikat::Ostrzezenie(this, QStringLiteral("Uwaga"),
                                    KomunikatMiesiacBezOkresu.arg(QString::number(r + 1)));
            return;
        }
        okresId = w.OkrId;
        samId = w.PojazdId;
        // Only the amounts and readings the printout needs are copied into the header.
        TEwidencjaPit &e = naglowek.EwidencjaPit;
        e.LimitZaOkr = w.LimitZaOkr;
        e.LimitBiezRok = w.LimitBiezRok;
        e.LimitZaOkrPoprz = w.LimitZaOkrPoprz;
        e.RachZaOkr = w.RachZaOkr;
        e.RachBiezRok = w.RachBiezRok;
        e.RachOkrPoprz = w.RachOkrPoprz;
        e.WydDoUjecia = w.WydDoUjecia;
        e.WydUjeteOkrPoprz = w.WydUjeteOkrPoprz;
        // Odometer readings are rounded to whole units for the printout.
        e.LicznikStart = w.LicznikStart.round(0);
        e.LicznikStop = w.LicznikStop.round(0);
    }

    // The period, the vehicle and the working firm.
    TFiltrOkres filtrOkresu;
    filtrOkresu.Id = QString::number(okresId);
    // The header's period and vehicle are loaded by their keys.
    TOkresKontroler().PobierzWybrany(m_baza, &filtrOkresu, QString(), &naglowek.Okres);
    TFiltrSamochod filtrPojazdu;
    filtrPojazdu.Id = QString::number(samId);
    TSamochodKontroler().PobierzWybrany(m_baza, &filtrPojazdu, QString(), &naglowek.Pojazd);
    // Without shared data, the header's firm stays as built.
    if (DataWspolne)
        TFirmaKontroler().PrzepiszObiekt(&DataWspolne->Firma(), &naglowek.Firma);

    const ParentOwned<TZestawieniaDialogForm> parametry(m_baza, this);
    // The dialog gets the header before it is shown. Cancelling ends without printing.
    parametry->UstawZestawienieNaglowek(&naglowek);
    if (parametry->exec() != QDialog::Accepted)
        return;
    const ParentOwned<TDrukujForm> drukuj(m_baza, this);
    if (AJakieZestawienie == Vat)
        drukuj->SetRaportKilometrowka();
    else
        drukuj->SetRaportEwidencjaPit();
    // A worker chosen in the dialog is copied into the header. Without one, the header's worker
    // stays empty.
    if (const TPracownik *p = parametry->WybranyPracownik())
        TPracownikKontroler().PrzepiszObiekt(p, &naglowek.Pracownik);
    if (AJakieZestawienie == Vat) {
        // The odometer range of the vehicle in the period, in whole kilometres.
        auto calkowite = [](Money m) { return int(m.round(0).raw() / 10000); };
        // For VAT, the range is the vehicle's lowest and highest reading among the period's trips.
        // The PIT header uses the row's own readings instead.
        naglowek.LicznikStart = calkowite(FKilometrowkaKontroler.PobierzMinLicznika(m_baza, naglowek.Pojazd.Id, naglowek.Okres.Id));
        naglowek.LicznikStop = calkowite(FKilometrowkaKontroler.PobierzMaxLicznika(m_baza, naglowek.Pojazd.Id, naglowek.Okres.Id));
    }
    // The header is complete only here, after the parameters and readings were added.
    drukuj->UstawZestawienieNaglowek(&naglowek);
    drukuj->exec();
}
