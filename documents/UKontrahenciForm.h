#pragma once

#include "documents/UKontrahentForm.h"

#include <QPointer>

// The contractors of the firm the user works in: add, edit, delete, and,
// shown modally (Wybierz), the picker of the bill dialog's contractor button. The
// own-firm list's layout without "Ustaw domyślną": contractors have no
// default, and any of them may go, the last one too, unless bills name it
// (the database refuses, and the list says so).
class TKontrahenciForm : public TListaRejestruForm<TKontrahentKontroler, TKontrahentForm>
{
    Q_OBJECT
public:
    // ARodzaj: the kind of firm listed and saved (1: contractors).
    TKontrahenciForm(TDataManager *ABaza, int ARodzaj, QWidget *parent = nullptr);

    // Opens a new list as a child window of the main window, titled ATytul.
    static TKontrahenciForm *Pokaz(QWidget *AOwner, int ARodzaj, const QString &ATytul);

    // The kind of firm listed, as text ("1").
    QString RodzajFirma;

    static inline const QString KomunikatBrakWyboru = QStringLiteral("Nie wybrano kontrahenta.");

protected:
    void UstawFiltr(TFiltrFirma &AFiltr) override { AFiltr.Rodzaj = RodzajFirma; }
    std::unique_ptr<TKontrahentForm> NowyDialog(const TFirma *ARekord) override
    {
        return std::make_unique<TKontrahentForm>(m_baza, ARekord, RodzajFirma, this);
    }
    QList<QPair<QString, QString>> KolumnySzybkiegoFiltru() const override;
    QString BrakZaznaczenia() const override { return QStringLiteral("Nie wybrano kartotek do usunięcia."); }
    QString BrakWyboru() const override { return KomunikatBrakWyboru; }
};

// The contractor list opened last from the main window (cleared when it closes).
extern QPointer<QWidget> KontrahenciForm;
