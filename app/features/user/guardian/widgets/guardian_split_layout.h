#pragma once
// The two-pane page of the guardian entry screens (sign-in, magic link, invitation, the
// student notice) on the guardian backdrop: a 14 s gradient over 0xFF1A1A1A and
// 0xFF14211F. From 900 px wide, two equal halves at most 1080 px wide side by side, the
// left one with the 72 px badge, "KELVRA · RESPONSÁVEL", the title, the subtitle and the
// powers list when given, the right one the form card; narrower, one scrolling column
// with the 56 px badge, the title, the subtitle, the form card and then the powers list.
// The page fades in over 300 ms when first shown.

#include <QPointer>
#include <QWidget>

class QLabel;
class QScrollArea;

namespace kelvra {

class AnimatedGradientBackground;

class GuardianSplitLayout : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWideFrom = 900;
    static constexpr int kWideMax = 1080;

    // The layout takes form; withPowers adds GuardianPowersList.
    GuardianSplitLayout(const QString &title, const QString &subtitle, QWidget *form, bool withPowers,
                        QWidget *parent = nullptr);
    ~GuardianSplitLayout() override;

    [[nodiscard]] bool isWide() const { return m_wide; }
    void setTitle(const QString &title);
    [[nodiscard]] QString title() const;
    [[nodiscard]] QWidget *formCard() const { return m_card; }
    [[nodiscard]] AnimatedGradientBackground *background() const { return m_background; }
    // The page shown now (the wide or the narrow one).
    [[nodiscard]] QWidget *currentPage() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Pane;
    void arrange(bool wide);
    QWidget *buildPage(bool wide, const QString &title, const QString &subtitle, bool withPowers, Pane &pane);

    struct Pane {
        QWidget *page = nullptr;
        QLabel *title = nullptr;
        QWidget *cardSlot = nullptr; // where the card sits in this page
    };
    Pane m_widePane;
    Pane m_narrowPane;
    QWidget *m_card = nullptr;
    QScrollArea *m_scroll = nullptr;
    AnimatedGradientBackground *m_background = nullptr;
    bool m_wide = false;
    bool m_arranged = false;
};

} // namespace kelvra
