#include "core/UStawkaVatForm.h"

#include "platform/widgets/MoneyEdit.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLineEdit>
#include <QTabWidget>

TStawkaVatForm::TStawkaVatForm(TDataManager *ABaza, const TStawkaVat *ARekord, QWidget *parent)
    : TEdycjaForm(parent), m_baza(ABaza), m_stawka(ARekord ? *ARekord : TStawkaVat())
{
    setWindowTitle(QStringLiteral("Stawka VAT"));
    resize(393, 289);
    BezSkrotow(); // "Zapisz" saves; no key does
    auto *zakladki = new QTabWidget(this);
    zakladki->setObjectName(QStringLiteral("PageControlGlowny"));
    auto *podstawowe = new QWidget(zakladki);
    auto *f1 = new QFormLayout(podstawowe);
    EditNazwa = new QLineEdit(podstawowe);
    EditNazwa->setObjectName(QStringLiteral("EditNazwa"));
    EditNazwa->setMaxLength(20); // the column's length
    EditOpis = new QLineEdit(podstawowe);
    EditOpis->setObjectName(QStringLiteral("EditOpis"));
    EditOpis->setMaxLength(50);
    EditWartosc = new MoneyEdit(podstawowe);
    EditWartosc->setObjectName(QStringLiteral("EditWartosc"));
    EditWartosc->setDecimals(4); // 0,0550: a rate keeps every digit it is stored with
    CheckBoxAktywny = new QCheckBox(podstawowe);
    CheckBoxAktywny->setObjectName(QStringLiteral("CheckBoxAktywny"));
    CheckBoxAktywny->setFocusPolicy(Qt::NoFocus);
    f1->addRow(QStringLiteral("Nazwa"), EditNazwa);
    f1->addRow(QStringLiteral("Opis"), EditOpis);
    f1->addRow(QStringLiteral("Wartość"), EditWartosc);
    f1->addRow(QStringLiteral("Aktywna"), CheckBoxAktywny);
    auto *dodatkowe = new QWidget(zakladki);
    auto *f2 = new QFormLayout(dodatkowe);
    DateTimePickerDataOd = new QDateEdit(dodatkowe);
    DateTimePickerDataDo = new QDateEdit(dodatkowe);
    for (QDateEdit *d : {DateTimePickerDataOd, DateTimePickerDataDo}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    DateTimePickerDataOd->setObjectName(QStringLiteral("DateTimePickerDataOd"));
    DateTimePickerDataDo->setObjectName(QStringLiteral("DateTimePickerDataDo"));
    f2->addRow(QStringLiteral("Data Od"), DateTimePickerDataOd);
    f2->addRow(QStringLiteral("Data Do"), DateTimePickerDataDo);
    zakladki->addTab(podstawowe, QStringLiteral("Podstawowe"));
    zakladki->addTab(dodatkowe, QStringLiteral("Dodatkowe"));
    Pola->addWidget(zakladki);

    EditNazwa->setText(m_stawka.Nazwa);
    EditOpis->setText(m_stawka.Opis);
    EditWartosc->setValue(m_stawka.Wartosc);
    CheckBoxAktywny->setChecked(m_stawka.Aktywna != 0);
    DateTimePickerDataOd->setDate(m_stawka.DataOd.date());
    DateTimePickerDataDo->setDate(m_stawka.DataDo.date());
    EditNazwa->setFocus();
}

void TStawkaVatForm::SprawdzDane(TKomunikaty &k)
{
    if (EditNazwa->text().trimmed().isEmpty())
        k.Blad(QStringLiteral("Nazwa stawki musi być podana"));
    const Money w = EditWartosc->value();
    if (w < Money() || w >= Money::fromInt(1))
        k.Blad(QStringLiteral("Wartość stawki musi być ułamkiem od 0 do 1 (np. 0,23 dla 23%)"));
}

void TStawkaVatForm::Zapisz()
{
    TStawkaVat s = m_stawka;
    s.Nazwa = EditNazwa->text();
    s.Opis = EditOpis->text();
    s.Wartosc = EditWartosc->value();
    s.Aktywna = CheckBoxAktywny->isChecked() ? 1 : 0;
    s.DataOd = QDateTime(DateTimePickerDataOd->date(), QTime(0, 0));
    s.DataDo = QDateTime(DateTimePickerDataDo->date(), QTime(0, 0));
    if (s.Id != 0)
        m_kontroler.Aktualizuj(m_baza, &s);
    else
        m_kontroler.Dodaj(m_baza, &s);
    m_stawka = s;
}
