import QtQuick

// Scrolls a Flickable (a ScrollView's contentItem) so that the control with the keyboard focus is
// in view: Tab moving to a control below the fold brings it up, Shift+Tab back down.
QtObject {
    id: keeper
    required property Flickable flickable
    readonly property Item focusItem: keeper.flickable ? keeper.flickable.Window.activeFocusItem : null

    function isInside(item: Item): bool {
        for (let each = item; each; each = each.parent) {
            if (each === keeper.flickable.contentItem)
                return true
        }
        return false
    }

    onFocusItemChanged: {
        const item = keeper.focusItem
        const view = keeper.flickable
        if (!item || !view || !keeper.isInside(item))
            return
        const margin = 8
        const top = item.mapToItem(view.contentItem, 0, 0).y
        const bottom = top + item.height
        if (top < view.contentY)
            view.contentY = Math.max(0, top - margin)
        else if (bottom > view.contentY + view.height)
            view.contentY = Math.min(bottom + margin - view.height, Math.max(0, view.contentHeight - view.height))
    }
}
