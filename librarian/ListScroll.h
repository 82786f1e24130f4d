#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The row scrolling that the librarian's lists share: which rows show, where
// the scroll position may go, which column a click falls in, where the
// scroll-bar thumb sits and where dragging it leads, the step that repeats
// while the scroll-bar track is held, and the one-row step of a drag past the
// list's edge. The list that holds it draws the rows and the bar and decides
// what a click means. Message thread only.
class ListScroll : private juce::Timer
{
public:
    static constexpr int repeatMs = 200;

    // `view` is the list drawn: it is repainted whenever the rows shown move.
    ListScroll (juce::Component& view, int thumbLength, int rowHeight);
    ~ListScroll() override;

    int visibleRows() const noexcept;
    int maxTop() const noexcept;

    // Clamps the position to the rows there are and shows the list from it.
    void moveScrollPosition (int position);

protected:
    // The height the rows are laid out in; the view's own unless the list
    // keeps its last laid-out height.
    virtual int scrollViewHeight() const noexcept;

    // Back to the first row, as after a refill.
    void resetScroll() noexcept;

    // A list that fits the view always starts at its first row.
    void setTopRow (int row) noexcept;

    // The column under x, or `columns` when x lies on no column or on an edge.
    int columnAt (int x) const noexcept;

    // Where the thumb's top sits for the scroll position; 0 when the view is
    // no taller than the thumb, leaving it no track to move along.
    int thumbTopFor (int viewHeight) const noexcept;

    // How far along its track the thumb lies when the pointer, held `grab`
    // pixels above the thumb's bottom edge, is dragged to y, and the track's
    // length; false when the shown rows leave the thumb no track.
    bool thumbTravel (int y, int grab, float& track, int& travel) const noexcept;

    // Moves the scroll position to where a thumb dragged to y stands for.
    void dragThumb (int y, int grab);

    // One row towards a drag point past the bottom or the top edge; false,
    // with nothing moved, when the point is inside or the list is at that end.
    bool edgeDragStep (int y) noexcept;

    // One row up for a wheel turned away, one down for one turned towards.
    void wheelStep (float deltaY);

    // A press on the track: one step at once, then one every repeatMs until
    // stopTrackRepeat.
    void startTrackRepeat (bool up);
    void stopTrackRepeat();
    bool isRepeating() const noexcept { return isTimerRunning(); }
    void timerCallback() override;

    juce::Component& view;
    const int thumbLength;

    int rowCount = 0;
    int topRow = 0;
    int scrollPosition = 0;
    int rowHeight;
    int columns = 0;
    juce::Array<int> columnWidths;
    bool listDrag = false, thumbDrag = false, repeatUp = false;

    JUCE_DECLARE_NON_COPYABLE (ListScroll)
};
