#pragma once
// The student's focus records as rows of a label and a value: best day, week and month,
// longest session, best and current streak, best ranking position, podiums and the total
// time since the first day. A record not yet set reads «ainda não».

#include "features/screens/timer/models/focus_records.h"

#include <QWidget>
#include <utility>
#include <vector>

namespace kelvra {

struct FocusRecordRow {
    QString label;
    QString value;
    QString detail; // the day, week or month of the record; may be empty
};

[[nodiscard]] std::vector<FocusRecordRow> focusRecordRows(const FocusRecords &records);

class FocusRecordsList : public QWidget {
    Q_OBJECT
public:
    explicit FocusRecordsList(const FocusRecords &records, QWidget *parent = nullptr);
    [[nodiscard]] const std::vector<FocusRecordRow> &rows() const { return m_rows; }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::vector<FocusRecordRow> m_rows;
};

} // namespace kelvra
