#pragma once

#include <QStringList>
#include <QWidget>

class QAction;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QTimer;

// The controls of the line below, under the names the lists that own it
// give them too.
struct TKontrolkiDatyOkresu
{
    QRadioButton *RadioButtonDataWyjazdu = nullptr;
    QGroupBox *GroupBoxDataWyjazdu = nullptr;
    QComboBox *ComboBoxSzablonDaty = nullptr;
    QDateEdit *DateTimePickerStart = nullptr;
    QDateEdit *DateTimePickerStop = nullptr;
    QRadioButton *RadioButtonOkresWyjazdu = nullptr;
    QGroupBox *GroupBoxOkresWyjazdu = nullptr;
    QComboBox *ComboBoxOkres = nullptr;
    QPushButton *ButtonWyszukaj = nullptr;
    QAction *ActionSzukaj = nullptr;
};

// The line of a register list that chooses what to read: a date range (a
// date template or two dates) or a settlement period, each in a group of
// its own enabled by its radio button, and "Wyszukaj". The period mode is
// on at first and the dates hold the template "Ostatni miesiąc". A change
// of the dates, a date template, "Wyszukaj" or its action ask for a search;
// the list that owns the line reads itself then. Changes of the dates and
// templates that follow each other quickly (typing a date, a held arrow
// key, the wheel) ask for one search, once the user pauses for
// ZwlokaSzukania ms; "Wyszukaj" asks at once. The captions of the two
// groups are the list's own; the period combo is filled by the list.
class TPanelDatyOkresu : public QWidget, public TKontrolkiDatyOkresu
{
    Q_OBJECT
public:
    TPanelDatyOkresu(const QString &APodpisDaty, const QString &APodpisOkresu, QWidget *parent);

    // Whether the date range, not the period, is chosen.
    bool WgDaty() const;
    // Applies date template AIndex (of ComboBoxSzablonDaty) to the date pickers and asks for one search.
    void UstawSzablonDaty(int AIndex);
    // Whether a change of the dates waits for the user's pause to ask for its search.
    bool SzukanieCzeka() const;
    // Enables the group of the mode whose radio button is on.
    void UstawWidocznoscKontrolek();

    static inline const QStringList SzablonyDaty{
        QStringLiteral("Dzisiaj"),        QStringLiteral("Wczoraj"),           QStringLiteral("Ostatni tydzień"),
        QStringLiteral("Ostatni miesiąc"), QStringLiteral("Ten miesiąc"),      QStringLiteral("Poprzedni miesiąc"),
        QStringLiteral("Ten rok"),        QStringLiteral("Poprzedni rok")};
    static constexpr int SzablonPoczatkowy = 3; // "Ostatni miesiąc"
    static constexpr int ZwlokaSzukania = 300;   // ms of quiet after a change of the dates

    // Single shot, restarted by every change of the dates; its time-out asks for the search.
    QTimer *TimerSzukaj = nullptr;

signals:
    // The list should be read with the choices of the line.
    void Szukaj();

private:
    // Sets the date pickers from template AIndex without asking for a search.
    void UstawDaty(int AIndex);

    // Whether a change of the date pickers asks for a search (not while a template sets them).
    bool m_dzialajZmianyDaty = true;
};
