import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quillbrook

ApplicationWindow {
    id: window
    width: 1100
    height: 760
    visible: true
    title: MyApp.title
    font.family: Theme.fontFamily

    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.primary: Theme.primary
    Material.accent: Theme.secondaryAccent
    Material.background: Theme.background
    Material.foreground: Theme.onBackground

    StackView {
        id: stack
        anchors.fill: parent
        focus: true
    }

    // Pages built ahead of their route (Navigator.prepare): hidden, in a focus scope of their own
    // so that they take no focus, and as large as the stack, as its pages are.
    FocusScope {
        id: preparedPages
        anchors.fill: parent
        visible: false
    }

    Connections {
        target: Navigator
        function onPushRequested(page, properties) { stack.push(Navigator.takePrepared(page) ?? page, properties) }
        function onReplaceAllRequested(page, properties) {
            stack.clear()
            stack.push(Navigator.takePrepared(page) ?? page, properties, StackView.Immediate)
        }
        function onPopRequested() { stack.pop() }
        function onPrepareRequested(page, properties) {
            const sized = Object.assign({ width: preparedPages.width, height: preparedPages.height }, properties)
            const item = Qt.createComponent(page).createObject(preparedPages, sized)
            if (item) {
                item.width = Qt.binding(() => preparedPages.width)
                item.height = Qt.binding(() => preparedPages.height)
            }
            Navigator.holdPrepared(page, item)
        }
    }

    Toaster {
        anchors.fill: parent
        z: 1000
    }

    // Beside the popups' layer and above it, so that a focused control of a dialog or a sheet is
    // ringed too.
    FocusRing {
        parent: window.Overlay.overlay.parent
        z: window.Overlay.overlay.z + 1
    }

    Component.onCompleted: MyApp.start()
}
