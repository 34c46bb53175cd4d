import QtQuick
import Quillbrook

// Three list rows without a picture, for a chapter that is still loading.
Column {
    objectName: "SkeletonLoadingContent"
    spacing: 16
    padding: 12
    Accessible.role: Accessible.StaticText
    Accessible.name: qsTr("Loading")
    Repeater {
        model: 3
        Column {
            spacing: 8
            ShimmerBox { width: 240; height: 14 }
            ShimmerBox { width: 150; height: 10 }
        }
    }
}
