#pragma once
// "/simulations/results/<room>/gabarito": the answer key of a handed-in simulation. The
// screen owns the key's load (SimulationAnswerKeyController) and shows the skeleton in
// its first frame, then the error view by code or one scrolling list: the score header,
// the filter bar and one row per question of the current filter, in the key's order
// (centred, at most 780 wide, from 1024 px). The rows are built once and a filter only
// hides them, so a row's open state follows its question across filter changes. The
// app bar's back goes to the results; "PDF com gabarito" is offered once a key is shown. The AI button of an open row pushes "/ai-chat" with the
// question attached, so that back returns here.

#include "features/screens/simulations/controllers/simulation_answer_key_controller.h"
#include "features/screens/simulations/widgets/answer_key/answer_key_rules.h"

#include <QWidget>

class QScrollArea;
class QVBoxLayout;

namespace kelvra {

class AnswerKeyFilterBar;
class AnswerKeyQuestionRow;
class CustomAppBar;

class SimulationAnswerKeyScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCentredFrom = 1024;
    static constexpr int kColumnWidth = 780;

    enum class Body { loading, error, list };

    // loader: where the key comes from; empty, the simulation service.
    explicit SimulationAnswerKeyScreen(QString roomId, SimulationAnswerKeyController::Loader loader = {}, QWidget *parent = nullptr);
    ~SimulationAnswerKeyScreen() override;

    [[nodiscard]] const QString &roomId() const { return m_roomId; }
    [[nodiscard]] SimulationAnswerKeyController *controller() const { return m_controller; }
    [[nodiscard]] CustomAppBar *appBar() const { return m_appBar; }
    [[nodiscard]] Body body() const { return m_bodyKind; }
    [[nodiscard]] QWidget *bodyView() const { return m_body; }
    [[nodiscard]] answer_key::Filter filter() const { return m_filter; }
    // The rows the current filter shows, in the key's order.
    [[nodiscard]] QList<AnswerKeyQuestionRow *> rows() const;
    // The width the list's column takes (the whole body below 1024 px).
    [[nodiscard]] int columnWidth() const;
    [[nodiscard]] bool pdfOffered() const { return m_pdfOffered; }

    void setFilter(answer_key::Filter filter);
    // "Tentar novamente".
    void retry();
    // "PDF com gabarito".
    void exportPdf();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void onChanged();
    void rebuildAppBar();
    void rebuildBody();
    void buildRows();
    void applyFilter();
    void applyColumnWidth();
    void backToResults();
    [[nodiscard]] QWidget *buildList();

    QString m_roomId;
    SimulationAnswerKeyController *m_controller;
    CustomAppBar *m_appBar = nullptr;
    QWidget *m_bodyHost = nullptr;
    QWidget *m_body = nullptr;
    Body m_bodyKind = Body::loading;
    bool m_pdfOffered = false;
    answer_key::Filter m_filter = answer_key::Filter::all;
    QWidget *m_column = nullptr;
    QVBoxLayout *m_rowsLayout = nullptr;
    AnswerKeyFilterBar *m_filterBar = nullptr;
};

} // namespace kelvra
