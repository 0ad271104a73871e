import java.io.*;
import java.util.logging.*;

/** Loggers in their tree, levels inherited and set by configuration, handlers, formatters, and files in turn. */
public class Logging {
    static class Collect extends Handler {
        final StringBuffer seen = new StringBuffer();

        public void publish(LogRecord record) {
            if (isLoggable(record)) seen.append(record.getLevel()).append(' ').append(getFormatter().formatMessage(record)).append(';');
        }

        public void flush() {}

        public void close() {}
    }

    public static void main(String[] args) throws Exception {
        Logger.getLogger("app").info("hello from the root");
        // expect-error: INFO: hello from the root

        String configuration = "handlers=\n.level=WARNING\napp.db.level=FINE\n";
        LogManager.getLogManager().readConfiguration(new ByteArrayInputStream(configuration.getBytes()));
        Logger app = Logger.getLogger("app");
        Logger db = Logger.getLogger("app.db.pool");
        Collect collect = new Collect();
        collect.setFormatter(new SimpleFormatter());
        app.addHandler(collect);
        System.out.println(db.getParent().getName() + " " + Logger.getLogger("app.db").getLevel() + " " + db.isLoggable(Level.FINE) + " " + app.isLoggable(Level.INFO)); // expect: app FINE true false
        System.out.println(db.getParent().getParent() == app); // expect: true
        db.fine("pool of {0}");
        db.log(Level.FINE, "pool of {0}", new Integer(4));
        db.finer("too fine");
        app.warning("careful");
        app.setFilter(new Filter() {
            public boolean isLoggable(LogRecord record) { return !record.getMessage().startsWith("secret"); }
        });
        app.severe("secret");
        System.out.println(collect.seen); // expect: FINE pool of {0};FINE pool of 4;WARNING careful;

        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        StreamHandler stream = new StreamHandler(bytes, new SimpleFormatter());
        Logger plain = Logger.getAnonymousLogger();
        plain.setUseParentHandlers(false);
        plain.setLevel(Level.ALL);
        plain.addHandler(stream);
        plain.log(Level.SEVERE, "broken", new IllegalStateException("state"));
        stream.close();
        String[] lines = bytes.toString().split("\r?\n");
        System.out.println(lines[0].endsWith(" Logging main") + " " + lines[1] + " " + lines[2]); // expect: true SEVERE: broken java.lang.IllegalStateException: state

        bytes.reset();
        StreamHandler xml = new StreamHandler(bytes, new XMLFormatter());
        plain.addHandler(xml);
        plain.removeHandler(stream);
        plain.logp(Level.INFO, "Some", "where", "a <b> & c");
        xml.close();
        String document = bytes.toString();
        System.out.println(document.startsWith("<?xml version=\"1.0\" encoding=") + " " + (document.indexOf("<message>a &lt;b&gt; &amp; c</message>") > 0) + " " + (document.indexOf("<class>Some</class>\n  <method>where</method>") > 0) + " " + document.endsWith("</record>\n</log>\n")); // expect: true true true true

        File directory = new File(System.getProperty("java.io.tmpdir"), "logging-" + System.currentTimeMillis());
        directory.mkdirs();
        FileHandler files = new FileHandler(directory.getPath() + "/run%g.log", 200, 3);
        files.setFormatter(new Formatter() {
            public String format(LogRecord record) { return record.getMessage() + "\n"; }
        });
        plain.addHandler(files);
        for (int i = 0; i < 30; i++) plain.info("message number " + i);
        files.close();
        String[] names = directory.list();
        java.util.Arrays.sort(names);
        System.out.println(java.util.Arrays.asList(names)); // expect: [run0.log, run1.log, run2.log]
        BufferedReader newest = new BufferedReader(new FileReader(new File(directory, "run0.log")));
        System.out.println(newest.readLine()); // expect: message number 24
        newest.close();
        for (int i = 0; i < names.length; i++) new File(directory, names[i]).delete();
        directory.delete();

        System.out.println(Level.parse("WARNING") == Level.WARNING && Level.parse("800") == Level.INFO); // expect: true
        try {
            Level.parse("LOUD");
        } catch (IllegalArgumentException e) {
            System.out.println(e.getMessage()); // expect: Bad level "LOUD"
        }
    }
}
