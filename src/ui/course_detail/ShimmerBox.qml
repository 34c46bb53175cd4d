import QtQuick
import Quillbrook

// A grey placeholder shape with a light band sweeping across it while it shows and `sweeping`
// holds.
Rectangle {
    id: box
    property bool sweeping: true
    radius: 4
    color: Theme.shimmer
    clip: true
    Accessible.ignored: true

    Rectangle {
        id: band
        width: Math.max(40, box.width * 0.6)
        height: box.height
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0.0; color: "transparent" }
            GradientStop { position: 0.5; color: Theme.shimmerHighlight }
            GradientStop { position: 1.0; color: "transparent" }
        }
        NumberAnimation on x {
            from: -band.width; to: box.width
            duration: 1200; loops: Animation.Infinite
            running: box.visible && box.sweeping
        }
    }
}
