#pragma once

#include <deque>
#include <functional>

class QObject;

// What a line's listeners are yet to hear, told after the line's own step,
// oldest first. A listener may take as long as it likes (submit again, run a
// nested event loop, end the line's owner): while one of them runs a loop of
// its own, the others are told from that loop, not after it.
class ListenerNews
{
public:
    // owner: the line these listeners belong to; nothing is told once it
    // is gone.
    explicit ListenerNews(QObject& owner) : m_owner(owner) {}

    void add(std::function<void()> news) { m_news.push_back(std::move(news)); }
    void tell();

private:
    QObject& m_owner;
    std::deque<std::function<void()>> m_news;
    // A later turn of the event loop tells what is left, should a listener
    // not return to the line soon.
    bool m_posted = false;
};
