#pragma once
// The question bank: one page with the olympiad and ENEM tabs. It owns, for one visit,
// both tab controllers, the display settings, the answer session, the search fields and
// the scroll handles, and hands them to its two tab views. It keeps the address in step
// with the tab on screen (never in attach mode or under a dialog, sheet or page), loads
// further pages near a list's end, hides a search bar while its list scrolls down,
// scrolls once to a question named in the link, rebuilds the tab selection when the
// number of visible tabs changes, runs attach mode for the AI chat (the chosen questions
// are the page's result) and starts the first-use tour on narrow windows.

#include "core/models/ai_question_attachment.h"
#include "features/screens/questions/models/questions_route_params.h"
#include "features/screens/questions/screens/bank_tab.h"
#include "features/screens/questions/screens/tabs/bank_tab_inputs.h"
#include "platform/ui/animation.h"

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class QLineEdit;

namespace kelvra {

class AttachBottomBar;
class BankCelebration;
class QuestionsAppBar;
class EnemTab;
class OlimpiadasTab;
class QuestionsThemeScope;
struct RouteState;
namespace ui {
class GuidedTour;
class TabSelection;
class TabSwitchView;
} // namespace ui

class QuestionsScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLargeWidth = 700;
    static constexpr int kFeatureBarWidth = 1024;
    static constexpr int kSearchBarDelta = 12;      // pixels between two scroll notifications
    static constexpr double kLoadMoreAt = 0.8;      // of the scroll extent
    static constexpr int kMaxQuestionKeys = 200;
    static constexpr std::chrono::milliseconds kBackgroundChange{280};
    static constexpr int kFocusScrollMs = 500;
    static constexpr double kFocusScrollAlignment = 0.1;

    // No initial tab: the olympiad tab first.
    explicit QuestionsScreen(QuestionsRouteParams params, std::optional<BankTab> initialTab = std::nullopt,
                             QWidget *parent = nullptr);
    ~QuestionsScreen() override;

    // The parameters of the location the page now stands for (after the address was
    // replaced): they decide the effective view mode; the tabs' controllers keep theirs.
    void setParams(QuestionsRouteParams params);
    [[nodiscard]] const QuestionsRouteParams &params() const { return m_params; }

    [[nodiscard]] BankTab currentTab() const { return m_currentTab; }
    [[nodiscard]] QList<BankTab> visibleTabs() const;
    [[nodiscard]] ui::TabSelection *tabSelection() const;
    [[nodiscard]] QuestionsController &olympController() const { return *m_olimp; }
    [[nodiscard]] EnemController &enemController() const { return *m_enem; }
    [[nodiscard]] QuestionsDisplayNotifier &display() const { return *m_display; }
    [[nodiscard]] BankSession &session() const { return *m_session; }
    [[nodiscard]] ui::ListScrollHandle *scrollHandle(BankTab tab) const;
    [[nodiscard]] QLineEdit *searchField(BankTab tab) const;
    [[nodiscard]] bool isSearchOpen(BankTab tab) const;
    [[nodiscard]] bool isSearchHidden(BankTab tab) const;
    [[nodiscard]] bool isLarge() const;
    [[nodiscard]] QuestionsViewMode effectiveViewMode() const;
    [[nodiscard]] QList<AiQuestionAttachment> selectedAttachments() const;
    [[nodiscard]] std::optional<QString> lastSyncedLocation() const { return m_lastSyncedLocation; }
    [[nodiscard]] qsizetype questionKeyCount() const { return qsizetype(m_questionKeys.size()); }
    [[nodiscard]] bool hasPendingFocusScroll() const { return m_pendingFocusScroll; }

    [[nodiscard]] QuestionsAppBar *appBar() const { return m_bar; }
    [[nodiscard]] ui::TabSwitchView *tabView() const { return m_tabView; }
    [[nodiscard]] AttachBottomBar *attachBar() const { return m_attachBar; }
    [[nodiscard]] BankCelebration *celebration() const { return m_celebration; }
    [[nodiscard]] OlimpiadasTab *olympTab() const;
    [[nodiscard]] EnemTab *enemTab() const;
    [[nodiscard]] ui::GuidedTour *tour() const;

    // The card key of an olympiad question, made on first use.
    QuestionCardKey *keyFor(const QString &questionId);
    void toggleAttach(const AiQuestionAttachment &attachment);
    // Closes the page with the chosen questions, in the order they were chosen.
    void confirmAttach();
    void toggleSearch(BankTab tab);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    struct TabFields {
        QPointer<QLineEdit> searchField;
        std::unique_ptr<ui::ListScrollHandle> scroll;
        bool searchOpen = false;
        bool searchHidden = false;
        double lastOffset = 0;
    };

    void buildTabSelection();
    void onTabChanged(ui::TabSelection *selection);
    void syncUrl();
    [[nodiscard]] bool underSomethingElse() const;
    void onOlympChanged();
    void onEnemChanged();
    void scrollToFocused();
    void pruneQuestionKeys();
    void onScroll(BankTab tab);
    void handleScrollSearchVisibility(BankTab tab, double offset);
    void onDisplayChanged();
    void setupTour();
    void checkTour();
    void onTourDone();
    void openOlympFilter();
    QCoro::Task<> runOlympFilter();
    void openEnemFilter();
    QCoro::Task<> runEnemFilter();
    void openSettings();
    void exportPdf();
    void onLocationReplaced(QWidget *page, const RouteState &state);
    // The page's state changed: the app bar, the tab views' inputs and the attach bar follow.
    void refresh();
    void placeTabPages();
    void rebuildAppBar();
    [[nodiscard]] std::optional<QuestionAttachMode> attachState();
    void fillCommonInputs(BankTabCommonInputs &in, BankTab tab);
    [[nodiscard]] OlympiadTabInputs olympInputs();
    [[nodiscard]] EnemTabInputs enemInputs();
    [[nodiscard]] TabFields &fields(BankTab tab) { return tab == BankTab::enem ? m_enemFields : m_olympFields; }
    [[nodiscard]] const TabFields &fields(BankTab tab) const
    {
        return tab == BankTab::enem ? m_enemFields : m_olympFields;
    }
    [[nodiscard]] int windowWidth() const;
    [[nodiscard]] bool alive() const { return !m_disposing; }

    QuestionsRouteParams m_params;
    std::optional<BankTab> m_initialTab;
    std::unique_ptr<QuestionsController> m_olimp;
    std::unique_ptr<EnemController> m_enem;
    std::unique_ptr<QuestionsDisplayNotifier> m_display;
    std::unique_ptr<BankSession> m_session;
    QPointer<ui::TabSelection> m_selection;
    QPointer<ui::TabSelection> m_retiredSelection;
    BankTab m_currentTab = BankTab::olimpiadas;
    TabFields m_olympFields;
    TabFields m_enemFields;
    bool m_pendingFocusScroll = false;
    std::unordered_map<QString, std::unique_ptr<QuestionCardKey>> m_questionKeys;
    // Pruned keys stay valid until the next pruning: a tab may still clear one for a row
    // it recycles after the list changed.
    std::vector<std::unique_ptr<QuestionCardKey>> m_prunedKeys;
    std::optional<QString> m_lastSyncedLocation;
    QStringList m_attachOrder;
    QHash<QString, AiQuestionAttachment> m_attachments;

    QuestionsThemeScope *m_scope = nullptr;
    BankCelebration *m_celebration = nullptr;
    QWidget *m_page = nullptr;
    QuestionsAppBar *m_bar = nullptr;
    QString m_barSignature;
    ui::TabSwitchView *m_tabView = nullptr;
    AttachBottomBar *m_attachBar = nullptr;
    QPointer<OlimpiadasTab> m_olympTab;
    QPointer<EnemTab> m_enemTab;
    QList<BankTab> m_placedTabs;
    QPointer<ui::GuidedTour> m_tour;
    bool m_tourRegistered = false;
    bool m_tourChecked = false;
    bool m_selectingTab = false;
    bool m_routerWatched = false;

    ui::ValueAnimation m_background{1};
    QColor m_backgroundFrom;
    QColor m_backgroundTo;
    bool m_disposing = false;
};

} // namespace kelvra
