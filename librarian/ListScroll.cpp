/*
 * Turns wheel steps, thumb drags, track presses and edge drags into the first row a list shows.
 * Apart from edge drags, these go through moveScrollPosition, which limits the position, derives
 * topRow from it and repaints. An edge drag changes topRow alone, so the list must then update
 * scrollPosition and repaint itself. The list also has to fill in rowCount, columns and
 * columnWidths.
 */
#include "ListScroll.h"

ListScroll::ListScroll (juce::Component& v, int thumb, int height)
    : view (v), thumbLength (thumb), rowHeight (height)
{
}

ListScroll::~ListScroll()
{
    stopTimer();
}

int ListScroll::scrollViewHeight() const noexcept
{
    return view.getHeight();
}

int ListScroll::visibleRows() const noexcept
{
    return scrollViewHeight() / rowHeight;
}

int ListScroll::maxTop() const noexcept
{
    return rowCount - visibleRows();
}

void ListScroll::resetScroll() noexcept
{
    topRow = 0;
    scrollPosition = 0;
}

void ListScroll::setTopRow (int row) noexcept
{
    topRow = juce::jmax (0, row);
}

void ListScroll::moveScrollPosition (int p)
{
    // The upper limit comes first because maxTop is negative for a short list: 5 rows in a view of
    // 15 give -10, which the second test lifts to 0.
    if (p > maxTop())
        p = maxTop();
    if (p < 0)
        p = 0;

    scrollPosition = p;
    setTopRow (juce::jmin (p < rowCount ? p : rowCount - 1, maxTop()));
    view.repaint();
}

int ListScroll::columnAt (int x) const noexcept
{
    int left = 0;
    for (int k = 0; k < columns; ++k)
    {
        // Both edges are excluded. With widths 50 and 180, x = 51 is column 1, but x = 50 matches
        // neither.
        const int w = columnWidths[k];
        if (left < x && x < left + w)
            return k;
        left += w;
    }
    return columns;
}

int ListScroll::thumbTopFor (int viewHeight) const noexcept
{
    // Rows per pixel of thumb travel: 110 hidden rows over 220 pixels give 0.5, so position 10
    // puts the thumb at 20.
    const float ratio = (float) (rowCount - visibleRows()) / (float) (viewHeight - thumbLength);
    return viewHeight > thumbLength ? (int) ((float) scrollPosition / ratio) : 0;
}

bool ListScroll::thumbTravel (int y, int grab, float& track, int& travel) const noexcept
{
    track = (float) (visibleRows() * rowHeight - thumbLength);
    if (track <= 0.0f)
        return false;

    // y + grab is the thumb's bottom edge, so subtracting its length gives the top. An overshoot
    // is cut to one pixel past the track, and moveScrollPosition limits the resulting row.
    travel = juce::jmax (0, y + grab - thumbLength);
    if ((float) travel > track)
        travel = (int) (track + 1.0f);
    return true;
}

void ListScroll::dragThumb (int y, int grab)
{
    float track = 0.0f;
    int travel = 0;
    if (thumbTravel (y, grab, track, travel))
        moveScrollPosition ((int) ((float) travel * (float) (rowCount - visibleRows()) / track));
}

bool ListScroll::edgeDragStep (int y) noexcept
{
    if (y > scrollViewHeight() && topRow >= -1)
        setTopRow (juce::jmin (topRow + 1, rowCount - 1, maxTop()));
    else if (y < 0 && topRow > 0)
        setTopRow (juce::jmin (juce::jmin (topRow, rowCount) - 1, maxTop()));
    else
        return false;

    return true;
}

void ListScroll::wheelStep (float deltaY)
{
    if (deltaY > 0)
        moveScrollPosition (scrollPosition - 1);
    else if (deltaY < 0)
        moveScrollPosition (scrollPosition + 1);
}

void ListScroll::startTrackRepeat (bool up)
{
    repeatUp = up;
    moveScrollPosition (scrollPosition + (up ? -1 : 1));
    startTimer (repeatMs);
}

void ListScroll::stopTrackRepeat()
{
    stopTimer();
}

void ListScroll::timerCallback()
{
    moveScrollPosition (scrollPosition + (repeatUp ? -1 : 1));
}
