import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Qt5Compat.GraphicalEffects
import Quillbrook

// The collapsing bar: course picture under a 50 % black scrim, titles, trainers and rating.
// The screen sets its height (200 open, 56 closed, more while pulled down).
Item {
    id: header
    required property CourseDetailController controller
    property real pull: 0 // how far the list is pulled down beyond its top
    readonly property bool roomy: height > 95

    // Picture, scrim and rounded lower corners.
    Item {
        id: background
        anchors.fill: parent
        visible: false
        TextLogoWidget {
            anchors.fill: parent
            text: header.controller.productTitle
            visible: picture.status !== Image.Ready
        }
        Image {
            id: picture
            objectName: header.controller.heroTag
            anchors.fill: parent
            source: ImageCache.source(header.controller.thumbnailPath)
            visible: header.controller.thumbnailPath !== ""
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
            cache: true
            // The entrance: the card's picture settles into the bar.
            property real entranceScale: 1.08
            scale: (1 + header.pull / 200) * entranceScale
            transformOrigin: Item.Top
            opacity: 0
            Component.onCompleted: entrance.start()
            ParallelAnimation {
                id: entrance
                NumberAnimation { target: picture; property: "opacity"; to: 1; duration: 300; easing.type: Easing.OutCubic }
                NumberAnimation { target: picture; property: "entranceScale"; to: 1; duration: 300; easing.type: Easing.OutCubic }
            }
            Accessible.role: Accessible.Graphic
            Accessible.name: header.controller.productVariantTitle
        }
        Rectangle { anchors.fill: parent; color: Theme.scrimStrong }
    }
    Item {
        id: mask
        anchors.fill: parent
        visible: false
        Rectangle { y: -16; width: parent.width; height: parent.height + 16; radius: 16 }
    }
    OpacityMask { anchors.fill: parent; source: background; maskSource: mask }

    ToolButton {
        id: back
        x: 4; y: 8
        width: 40; height: 40
        text: "\u2190"
        font.pixelSize: 20
        // A filled circle keeps the arrow clear of whatever the picture shows.
        Material.foreground: Theme.onPrimary
        background: Rectangle {
            objectName: "headerBackCircle"
            radius: width / 2
            color: Theme.primary
        }
        visible: Navigator.depth > 1
        onClicked: Navigator.pop()
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("Back")
        Accessible.onPressAction: clicked()
    }

    Column {
        id: titles
        anchors.left: parent.left
        anchors.leftMargin: header.roomy || !back.visible ? 16 : 52
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.bottom: parent.bottom
        anchors.bottomMargin: header.roomy ? 14 : 6
        spacing: 2

        PlainLabel {
            objectName: "productTitle"
            width: parent.width
            text: header.controller.productTitle
            color: Theme.onScrim
            font.bold: true
            font.pixelSize: header.roomy ? 20 : 16
            elide: Text.ElideRight
        }
        PlainLabel {
            objectName: "productVariantTitle"
            width: parent.width
            text: header.controller.productVariantTitle
            color: Theme.onScrim
            font.pixelSize: header.roomy ? 14 : 12
            elide: Text.ElideRight
        }
        Item {
            visible: header.roomy
            width: 1
            height: header.height > 220 ? header.height - 210 : 10
        }
        TrainersRow {
            visible: header.roomy && header.controller.hasTrainers
            width: Math.max(0, header.width - 200)
            text: header.controller.trainersText
            pictures: header.controller.trainerPictures
            total: header.controller.trainerPictureTotal
        }
        Item { visible: header.roomy && !header.controller.hasTrainers; width: 1; height: 20 }
        Item { visible: header.roomy; width: 1; height: 5 }
        RatingBadge {
            visible: header.roomy
            hasRating: header.controller.hasRating
            rating: header.controller.rating
        }
    }
}
