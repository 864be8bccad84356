#pragma once

#include <QWidget>

// What a section shows until its screen exists: a line saying what will be there.
class SectionStandIn : public QWidget {
    Q_OBJECT
public:
    explicit SectionStandIn(const QString &message, QWidget *parent = nullptr);

    QString message() const { return m_message; }

private:
    QString m_message;
};
