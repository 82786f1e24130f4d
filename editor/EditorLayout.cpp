#include "editor/EditorLayout.h"

EditorLayout EditorLayout::forSize (int width, int height, int defaultWidth, bool bankViewShown)
{
    EditorLayout l;

    // A default width of 0 cannot come from the size policy; the scale then
    // stays 1 rather than becoming infinite.
    l.scale = defaultWidth > 0 ? (float) width / (float) defaultWidth : 1.0f;
    l.topBar = { 0, 0, width, topBarHeight };

    int keyboardTop = 0;

    if (bankViewShown)
    {
        l.editPanelShown = false;
        l.editPanel = parkedEditPanel();
        l.bankView = { 0, topBarHeight, width,
                       (int) ((float) (height - topBarHeight) - (float) keyboardCaptionHeight * l.scale) };
        keyboardTop = l.bankView.getBottom();
    }
    else
    {
        l.editPanel = { 0, topBarHeight, width, editHeight };
        keyboardTop = l.editPanel.getBottom();
    }

    l.keyboard = { l.scale, 0, keyboardTop, defaultWidth, keyboardHeight };
    return l;
}
