#pragma once
// The program's message boxes answered as a user answers them, with a mouse click on a
// button, inside a running event loop.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>

namespace zk::test {

// Answers the program's message boxes as a user does, with a mouse click on a button: each
// box that comes up must begin with the text of the next expected answer, whose button is
// clicked. A box nobody expected is written down and closed, so that the test goes on and
// fails on it.
class BoxAnswers final : public QObject {
public:
    BoxAnswers()
    {
        m_timer.setInterval(15);
        connect(&m_timer, &QTimer::timeout, this, &BoxAnswers::look);
        m_timer.start();
    }

    // `whileShown` runs while the box is up, before its button is clicked.
    void Expect(const QString& startsWith, QMessageBox::StandardButton button, std::function<void()> whileShown = {})
    {
        m_expected.push_back({startsWith, button, std::move(whileShown)});
    }
    // What is still expected and was not asked, and the boxes nobody expected.
    QStringList Missing() const
    {
        QStringList out;
        for (const auto& e : m_expected)
            out << e.startsWith;
        return out;
    }
    const QStringList& Unexpected() const { return m_unexpected; }
    const QStringList& Seen() const { return m_seen; }

private:
    struct Answer {
        QString startsWith;
        QMessageBox::StandardButton button;
        std::function<void()> whileShown;
    };

    void look()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box->property("answered").toBool())
            return;
        box->setProperty("answered", true);
        m_seen << box->text();
        if (m_expected.empty() || !box->text().startsWith(m_expected.front().startsWith)) {
            m_unexpected << box->text();
            box->reject();
            return;
        }
        QAbstractButton* button = box->button(m_expected.front().button);
        const std::function<void()> whileShown = std::move(m_expected.front().whileShown);
        m_expected.pop_front();
        if (whileShown)
            whileShown();
        if (!button) {
            m_unexpected << QStringLiteral("(no such button) ") + box->text();
            box->reject();
            return;
        }
        QTest::mouseClick(button, Qt::LeftButton);
    }

    QTimer m_timer;
    std::deque<Answer> m_expected;
    QStringList m_unexpected;
    QStringList m_seen;
};

} // namespace zk::test
