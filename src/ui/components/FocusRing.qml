import QtQuick
import Quillbrook

// The window's one focus indicator, drawn above the pages and the popups: a ring around the
// control that has the keyboard focus, following it as it moves (FocusRingPlacement says where).
// Two lines hold the contrast on any surface: the ring in `color` (the page's text colour) next to
// the control, and around it a line in `haloColor` (the page's own colour). The one is near black
// and the other near white, so one of them stands out from any colour beneath: an app bar, a
// dialog's dimmed surroundings, a grey scroll bar. The ring reaches over the control's own
// edge too, so a neighbour's thin outline under it never splits it into lines too thin to see.
Item {
    id: layer
    readonly property color color: Theme.onBackground
    readonly property color haloColor: Theme.background
    readonly property int lineWidth: 2
    // The control the ring surrounds, or null.
    readonly property Item target: placement.item
    anchors.fill: parent
    Accessible.ignored: true

    FocusRingPlacement {
        id: placement
        layer: layer
        margin: 2 * layer.lineWidth
    }
    Rectangle {
        objectName: "focusRing"
        visible: placement.shown
        x: placement.rect.x
        y: placement.rect.y
        width: placement.rect.width
        height: placement.rect.height
        radius: 6
        color: "transparent"
        border.width: layer.lineWidth
        border.color: layer.haloColor
        Rectangle {
            anchors.fill: parent
            anchors.margins: layer.lineWidth
            radius: 4
            color: "transparent"
            border.width: 2 * layer.lineWidth
            border.color: layer.color
        }
    }
}
