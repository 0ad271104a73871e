import java.io.File;
import java.io.FilePermission;

/** Permissions on files: which names and actions each implies, their actions in canonical order, and bad actions. */
public class FilePermissions {
    static String path(String relative) { return new File("top").getAbsolutePath() + relative.replace('/', File.separatorChar); }

    static void implies(String granted, String actions, String asked, String wanted) {
        System.out.print(new FilePermission(path(granted), actions).implies(new FilePermission(path(asked), wanted)) ? "y" : "n");
    }

    public static void main(String[] arguments) {
        System.out.println(new FilePermission("x", "Delete, read ,WRITE").getActions()); // expect: read,write,delete
        // A file itself, the files of a directory, and everything beneath one.
        implies("/a", "read", "/a", "read");
        implies("/a", "read", "/a/../a", "read");
        implies("/a", "read", "/b", "read");
        implies("/a", "read", "/a", "read,write");
        implies("/a", "read,write", "/a", "write");
        System.out.println(); // expect: yynny
        implies("/d/*", "read", "/d/f", "read");
        implies("/d/*", "read", "/d/e/f", "read");
        implies("/d/*", "read", "/d", "read");
        implies("/d/*", "read", "/d/*", "read");
        implies("/d/*", "read", "/d/-", "read");
        System.out.println(); // expect: ynnyn
        implies("/d/-", "read", "/d/e/f", "read");
        implies("/d/-", "read", "/d/e/*", "read");
        implies("/d/-", "read", "/d/*", "read");
        implies("/d/-", "read", "/de", "read");
        implies("/d/-", "read", "/d/e/-", "read");
        System.out.println(); // expect: yyyny
        FilePermission all = new FilePermission("<<ALL FILES>>", "execute");
        System.out.println(all.implies(new FilePermission(path("/x/y"), "execute")) + " " // expect: true false false
            + new FilePermission(path("/-"), "execute").implies(all) + " " + all.implies(new RuntimePermission("exitVM")));
        System.out.println(new FilePermission(path("/a"), "write,read").equals(new FilePermission(path("/a"), "read,write"))); // expect: true
        String[] bad = {"", "read,", "copy", "read write"};
        for (int i = 0; i < bad.length; i++) {
            try {
                new FilePermission("x", bad[i]);
                System.out.println("accepted " + bad[i]);
            } catch (IllegalArgumentException e) {
                System.out.println(e.getMessage());
            }
        }
        // expect: invalid actions mask
        // expect: invalid permission: read,
        // expect: invalid permission: copy
        // expect: invalid permission: read write
    }
}
