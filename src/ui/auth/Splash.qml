pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quillbrook

// A bare page, not a ScreenScaffold: the first frame holds the background and the logo only, not
// an app bar and state views nobody sees.
Page {
    id: page
    objectName: "Splash"
    background: Rectangle { color: Theme.background }

    SplashController { id: controller }

    Image {
        objectName: "App_Logo"
        anchors.centerIn: parent
        source: "qrc:/qt/qml/Quillbrook/assets/images/logo.png"
        width: Math.min(parent.width * 0.4, 220)
        height: width
        fillMode: Image.PreserveAspectFit
        sourceSize.width: 440 // twice the largest drawn width
        // Decoded off the UI thread: the first frame shows the background, the logo follows.
        asynchronous: true
        Accessible.role: Accessible.Graphic
        Accessible.name: MyApp.title
    }

    // Made only when needed, so the first frame does not pay for a dialog it never shows.
    Loader {
        anchors.fill: parent
        active: controller.updatePromptVisible
        source: "UpdatePrompt.qml"
        onLoaded: (item as UpdatePrompt).controller = controller
    }

    // The flow starts once the first frame is on screen.
    Connections {
        target: page.Window.window
        enabled: !started
        property bool started: false
        function onFrameSwapped() {
            if (started)
                return
            started = true
            controller.start()
        }
    }
    Timer {
        // Fallback where no frame is ever swapped (a window that is not exposed).
        interval: 200; running: true
        onTriggered: controller.start()
    }
}
