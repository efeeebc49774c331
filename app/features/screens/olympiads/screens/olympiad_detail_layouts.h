#pragma once
// The olympiad page's two layouts over one shown olympiad:
// - OlympiadDetailMobile: one always-scrolling column under a header that shrinks from
//   210 to a 56-high bar while the hero behind it moves at half the pace and fades.
// - OlympiadDetailDesktop: a top bar, then a centred column with the hero (and its
//   watermark), the notice and the sidebar beside the description.

#include "features/screens/olympiads/widgets/olympiad_detail_parts.h"

#include <QWidget>

class QScrollArea;

namespace kelvra {

class OlympiadDetailMobile : public QWidget {
    Q_OBJECT
public:
    OlympiadDetailMobile(const Olympiad &olympiad, const OlympiadDetailActions &actions, QWidget *parent = nullptr);
    [[nodiscard]] QScrollArea *scroll() const { return m_scroll; }
    [[nodiscard]] QWidget *header() const { return m_header; }
    [[nodiscard]] int headerHeight() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeHeader();
    QScrollArea *m_scroll;
    QWidget *m_header;
};

class OlympiadDetailDesktop : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSidebar = 220;
    OlympiadDetailDesktop(const Olympiad &olympiad, const OlympiadDetailActions &actions, QWidget *parent = nullptr);
    [[nodiscard]] QScrollArea *scroll() const { return m_scroll; }

private:
    QScrollArea *m_scroll;
};

} // namespace kelvra
