/*
 * Cuts each append to the room left, and one flag, reset on emptying, limits overflow reports.
 */
#include "ReceiveBuffer.h"

#include <algorithm>
#include <utility>

ReceiveBuffer::Kept ReceiveBuffer::keep(std::string_view bytes)
{
    // The subtraction cannot wrap, since only keep() grows m_bytes: with 1020 held, 10 arriving
    // keep 4.
    const std::size_t kept = std::min(kSize - m_bytes.size(), bytes.size());
    m_bytes.append(bytes.substr(0, kept));
    const bool dropped = kept < bytes.size();
    const bool firstDrop = dropped && !m_overflowTold;
    m_overflowTold = m_overflowTold || dropped;
    return Kept{kept > 0, firstDrop};
}

std::string ReceiveBuffer::take()
{
    m_overflowTold = false;
    // A plain move would not guarantee that m_bytes is left empty.
    return std::exchange(m_bytes, {});
}

void ReceiveBuffer::clear()
{
    m_overflowTold = false;
    m_bytes.clear();
}
