import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import QtQuick.Layouts
import Quillbrook

// The app bar of every screen, in the primary colour: the back arrow where the stack allows it
// (it pops the page, or only emits back() when `popOnBack` is off), the title at the start or,
// with `centredTitle`, in the middle, `actions` at the end, and `below` under the row (My
// Courses' tabs). Below desktop widths `rounded` rounds the lower corners; at desktop widths
// `logoOnDesktop` shows the logo in place of the title: in the row, in the middle with a centred
// title, or at the start with `logoAtStart`. `raised` draws the toolbar's own colour and shadow;
// a `bare` bar is transparent and holds the back arrow only. The pieces are named `names` +
// "Title" and "Logo", the arrow `backName`.
ToolBar {
    id: bar
    property string title
    property string names: "appBar"
    property string backName: "backButton"
    property bool showBack: Navigator.depth > 1
    property bool popOnBack: true
    property bool centredTitle: false
    property bool rounded: false
    property bool logoOnDesktop: false
    property bool logoAtStart: false
    property bool raised: false
    property bool bare: false
    // The row's height: by default what its pieces need (a bar without the arrow is lower).
    property real rowHeight: rowLayout.implicitHeight
    property real actionsMargin: 8
    property alias actions: actionRow.data
    property alias below: belowColumn.data
    readonly property bool desktop: width >= Breakpoints.desktopWidth
    readonly property bool showLogo: logoOnDesktop && desktop
    signal back()

    implicitHeight: Math.max(implicitBackgroundHeight, rowHeight + belowColumn.height)
    background: Rectangle {
        // The toolbar's own height when raised.
        implicitHeight: bar.raised ? 48 : 0
        color: bar.bare ? "transparent" : bar.raised ? bar.Material.toolBarColor : Theme.primary
        radius: bar.rounded && !bar.desktop ? 16 : 0
        layer.enabled: bar.raised
        layer.effect: ElevationEffect {
            elevation: 4
            fullWidth: true
        }
        // Only the lower corners are rounded.
        Rectangle {
            visible: parent.radius > 0
            anchors { left: parent.left; right: parent.right; top: parent.top }
            height: parent.radius
            color: parent.color
        }
    }

    Item {
        id: row
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: bar.height - belowColumn.height

        RowLayout {
            id: rowLayout
            anchors.fill: parent
            spacing: 4
            ToolButton {
                objectName: bar.backName
                visible: bar.showBack
                text: "\u2190"
                font.pixelSize: bar.bare ? 22 : 20
                Material.foreground: bar.bare ? Theme.onBackground : bar.Material.foreground
                onClicked: {
                    bar.back()
                    if (bar.popOnBack)
                        Navigator.pop()
                }
                Accessible.name: qsTr("Back")
                Accessible.onPressAction: clicked()
            }
            Image {
                id: rowLogo
                objectName: bar.centredTitle ? "" : bar.names + "Logo"
                visible: bar.showLogo && !bar.centredTitle
                Layout.leftMargin: bar.showBack ? 0 : 16
                Layout.preferredHeight: 36
                Layout.preferredWidth: 36 * sourceSize.width / Math.max(1, sourceSize.height)
                fillMode: Image.PreserveAspectFit
                source: visible ? "qrc:/qt/qml/Quillbrook/assets/images/logo.png" : "" // decoded only where it shows
                Accessible.role: Accessible.Graphic
                Accessible.name: MyApp.title
            }
            Item { visible: rowLogo.visible || bar.centredTitle || bar.bare; Layout.fillWidth: true }
            PlainLabel {
                objectName: bar.centredTitle ? "" : bar.names + "Title"
                visible: !bar.showLogo && !bar.centredTitle && !bar.bare
                Layout.fillWidth: true
                Layout.leftMargin: bar.showBack ? 0 : 16
                text: bar.title
                font.pixelSize: 20
                elide: Label.ElideRight
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            // The room of the actions, which stand outside the layout at the end of the row.
            Item {
                implicitHeight: actionRow.height
                Layout.preferredWidth: actionRow.width
                Layout.rightMargin: bar.actionsMargin
            }
        }
        Row {
            id: actionRow
            anchors { right: parent.right; rightMargin: bar.actionsMargin; verticalCenter: parent.verticalCenter }
        }
        PlainLabel {
            objectName: bar.centredTitle ? bar.names + "Title" : ""
            visible: bar.centredTitle && !bar.showLogo
            anchors.centerIn: parent
            text: bar.title
            font.pixelSize: 20
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Image {
            objectName: bar.centredTitle ? bar.names + "Logo" : ""
            visible: bar.centredTitle && bar.showLogo
            x: bar.logoAtStart ? 16 : (parent.width - width) / 2
            anchors.verticalCenter: parent.verticalCenter
            height: 36
            fillMode: Image.PreserveAspectFit
            // Kept at twice the drawn height (sharp on high-density screens), not at 512 px.
            sourceSize.height: bar.logoAtStart ? 72 : undefined
            source: visible ? "qrc:/qt/qml/Quillbrook/assets/images/logo.png" : "" // decoded only where it shows
            Accessible.role: Accessible.Graphic
            Accessible.name: MyApp.title
        }
    }
    Column {
        id: belowColumn
        anchors { left: parent.left; right: parent.right; top: row.bottom }
    }
}
