import QtQuick
import Quillbrook

// The window's one focus indicator, drawn above the pages and the popups: a ring around the
// control that has the keyboard focus, following it as it moves (FocusRingPlacement says where).
// Two lines hold the contrast on any surface: the ring in `color` next to the control, and around
// it a line in `haloColor`, which stands out where the surface has the ring's own colour (an app
// bar) or is dark, as a dialog's dimmed surroundings are. The ring reaches over the control's own
// edge too, so a neighbour's thin outline under it never splits it into lines too thin to see.
Item {
    id: layer
    readonly property color color: Theme.primary
    readonly property color haloColor: Theme.onPrimary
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
