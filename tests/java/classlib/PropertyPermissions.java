import java.security.*;
import java.util.*;

/** Leave to read and write properties: actions parsed and put in order, wildcards, and a collection that joins them. */
public class PropertyPermissions {
    public static void main(String[] args) {
        String[] actions = {"read", " WRITE ", "write,read", "read , write", "", null, "read,,write", "execute"};
        for (int i = 0; i < actions.length; i++) {
            try {
                System.out.println(new PropertyPermission("a.b", actions[i]).getActions());
            } catch (IllegalArgumentException e) {
                System.out.println(e.getMessage());
            }
        }
        // expect: read
        // expect: write
        // expect: read,write
        // expect: read,write
        // expect: invalid actions mask
        // expect: invalid actions mask
        // expect: invalid permission: read,,write
        // expect: invalid permission: execute

        String[][] implies = {
            {"*", "read,write", "user.home", "read", "true"}, {"user.*", "read", "user.home", "read", "true"},
            {"user.*", "read", "user.home", "write", "false"}, {"user.*", "read", "user", "read", "false"},
            {"user.home", "read,write", "user.home", "write", "true"}, {"user.home", "read", "user.dir", "read", "false"},
        };
        for (int i = 0; i < implies.length; i++) {
            String[] c = implies[i];
            boolean got = new PropertyPermission(c[0], c[1]).implies(new PropertyPermission(c[2], c[3]));
            if (!String.valueOf(got).equals(c[4])) System.out.println(c[0] + " " + c[1] + " implies " + c[2] + " " + c[3] + ": " + got);
        }
        PropertyPermission p = new PropertyPermission("x", "read,write");
        System.out.println(p.equals(new PropertyPermission("x", "write, read")) + " " + p.equals(new PropertyPermission("x", "read")) + " " + p); // expect: true false (java.util.PropertyPermission x read,write)

        PermissionCollection granted = p.newPermissionCollection();
        granted.add(new PropertyPermission("java.*", "read"));
        granted.add(new PropertyPermission("java.home", "write"));
        granted.add(new PropertyPermission("os.name", "read"));
        granted.add(new PropertyPermission("os.name", "write"));
        String[][] asked = {{"java.home", "read,write"}, {"java.version", "read"}, {"java.version", "write"},
                            {"os.name", "read,write"}, {"os.arch", "read"}};
        for (int i = 0; i < asked.length; i++) System.out.print(granted.implies(new PropertyPermission(asked[i][0], asked[i][1])) + " ");
        System.out.println(Collections.list(granted.elements()).size()); // expect: true true false true false 3
        try {
            granted.add(new RuntimePermission("exitVM"));
        } catch (IllegalArgumentException e) {
            System.out.println("refused"); // expect: refused
        }
    }
}
